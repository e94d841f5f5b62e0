/*
 * Answers questions about mounted volumes by asking the volumes object that Sim holds, anew on
 * each call. Nothing is cached here, so answers follow the present state.
 */
#include "platform/Volumes.h"

#include "platform/Sim.h"

namespace plat {

Volumes& Volumes::shared()
{
    static Volumes volumes;
    return volumes;
}

QStringList Volumes::mounted() const
{
    QStringList paths;
    for (const SimVolumes::Mounted& volume : Sim::instance().volumes().volumes())
        if (!volume.disk.hidden)
            paths.append(volume.path);
    return paths;
}

std::optional<VolumeValues> Volumes::values(const QString& path) const
{
    const SimVolumes::Mounted* volume = Sim::instance().volumes().find(path);
    if (!volume || volume->disk.valuesFail)
        return std::nullopt;
    VolumeValues values;
    // An unknown name leaves only that field empty; the flags are still filled in, so callers test
    // the name by itself.
    if (volume->disk.nameKnown)
        values.name = volume->disk.name;
    values.ejectable = volume->disk.ejectable;
    values.internal = volume->disk.internal;
    return values;
}

std::optional<QString> Volumes::deviceModel(const QString& path) const
{
    // A path without a volume and a volume without a known model give the same empty answer.
    const SimVolumes::Mounted* volume = Sim::instance().volumes().find(path);
    return volume ? volume->disk.deviceModel : std::nullopt;
}

QString Volumes::unmountAndEject(const QString& path)
{
    return Sim::instance().volumes().eject(path);
}

} // namespace plat
