#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace plat {

// What the system tells of one mounted volume; each value may be unknown.
struct VolumeValues {
    std::optional<QString> name;
    std::optional<bool> ejectable;
    std::optional<bool> internal;
};

// The mounted volumes, by their paths on the Mac ("/" for the start-up disk, "/Volumes/<name>" for
// the others; `Paths::local` gives where their contents lie here), their resource values, the model
// of the device behind each, ejecting, and a notice when one is mounted (on the main thread).
class Volumes : public QObject {
    Q_OBJECT

public:
    static Volumes& shared();

    // The mounted volumes' paths, hidden ones left out, in mounting order.
    QStringList mounted() const;
    // The volume's name and flags in one request; none when they cannot be read.
    std::optional<VolumeValues> values(const QString& path) const;
    // The model of the device that holds the volume ("Disk Image" for a mounted disk image); none
    // when the disk behind the path cannot be described.
    std::optional<QString> deviceModel(const QString& path) const;
    // Unmounts the volume and ejects its device; the system's reason when it refuses (empty: done).
    QString unmountAndEject(const QString& path);

Q_SIGNALS:
    // A volume was mounted; `path` is empty when the notice names none.
    void didMount(const QString& path);

private:
    Volumes() = default;
};

} // namespace plat
