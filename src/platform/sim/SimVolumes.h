#pragma once

#include "platform/Volumes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plat {

// The simulated Mac's mounted volumes. After `reset` only the start-up disk "/" (internal, not
// ejectable). Tests mount more (a folder under `Paths::local("/Volumes/<name>")` holds each one's
// contents), make their values unreadable or their eject fail, and read what was ejected.
class SimVolumes {
public:
    struct Disk {
        QString name;
        std::optional<bool> ejectable = true;
        std::optional<bool> internal = false;
        // "Disk Image" for a mounted disk image; none: the disk cannot be described.
        std::optional<QString> deviceModel = QStringLiteral("USB Flash Drive");
        bool hidden = false;
        bool nameKnown = true;   // false: the volume's name is not among its values
        bool valuesFail = false; // its resource values cannot be read
        QString ejectError = {}; // the reason it refuses to unmount (empty: it ejects)
    };

    // Mounts the disk at "/Volumes/<name>", makes its folder and posts the mount notice. Returns the path.
    QString mount(const Disk& disk);
    // A mount notice without a volume path.
    void noticeWithoutPath();
    // The paths the program ejected, in order.
    const QStringList& ejected() const { return m_ejected; }
    bool isMounted(const QString& path) const;

    void reset();

    // Used by the platform layer.
    struct Mounted {
        QString path;
        Disk disk;
    };
    const std::vector<Mounted>& volumes() const { return m_volumes; }
    const Mounted* find(const QString& path) const;
    QString eject(const QString& path);

private:
    std::vector<Mounted> m_volumes{{QStringLiteral("/"), startUp()}};
    QStringList m_ejected;
    static Disk startUp();
};

} // namespace plat
