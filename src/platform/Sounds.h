#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The system's named sounds ("Basso" … "Tink") and its alert beep.
namespace plat::Sounds {

// One loaded sound. Playing does not block; a sound plays until it ends or is stopped.
class Sound {
public:
    QString name() const { return m_name; }
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }

private:
    friend std::unique_ptr<Sound> load(const QString& name);
    explicit Sound(QString name) : m_name(std::move(name)) {}
    QString m_name;
    bool m_playing = false;
};

// The system sound of that name; none when the system has no such sound.
std::unique_ptr<Sound> load(const QString& name);
// The names of the system sounds, in alphabetical order.
QStringList systemNames();
void beep();

} // namespace plat::Sounds
