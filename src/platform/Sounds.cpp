/*
 * Plays no audio itself: playing, stopping and beeping are recorded with the simulator's sounds,
 * and a Sound is handed out only for a listed name.
 */
#include "platform/Sounds.h"

#include "platform/Sim.h"

namespace plat::Sounds {

void Sound::play()
{
    m_playing = true;
    Sim::instance().sounds().record({m_name, SimSounds::Action::played});
}

void Sound::stop()
{
    // A stop without a play before it records nothing, so each recorded stop follows a recorded
    // play.
    if (!m_playing)
        return;
    m_playing = false;
    Sim::instance().sounds().record({m_name, SimSounds::Action::stopped});
}

std::unique_ptr<Sound> load(const QString& name)
{
    if (!systemNames().contains(name))
        return nullptr;
    // The constructor is private to this friend, so std::make_unique could not call it.
    return std::unique_ptr<Sound>(new Sound(name));
}

QStringList systemNames()
{
    return {QStringLiteral("Basso"),     QStringLiteral("Blow"),  QStringLiteral("Bottle"), QStringLiteral("Frog"),
            QStringLiteral("Funk"),      QStringLiteral("Glass"), QStringLiteral("Hero"),   QStringLiteral("Morse"),
            QStringLiteral("Ping"),      QStringLiteral("Pop"),   QStringLiteral("Purr"),   QStringLiteral("Sosumi"),
            QStringLiteral("Submarine"), QStringLiteral("Tink")};
}

void beep()
{
    Sim::instance().sounds().record({QString(), SimSounds::Action::beep});
}

} // namespace plat::Sounds
