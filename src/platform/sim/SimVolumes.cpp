/*
 * Keeps the mounted volumes in a list in memory, backs each newly mounted one with a real folder
 * and announces it through the shared `Volumes` object. An eject looks the path up, then either
 * answers with a reason or moves the path to the ejected list.
 */
#include "platform/sim/SimVolumes.h"

#include "platform/Paths.h"

#include <QDir>

namespace plat {

SimVolumes::Disk SimVolumes::startUp()
{
    Disk disk;
    disk.name = QStringLiteral("Macintosh HD");
    disk.ejectable = false;
    disk.internal = true;
    disk.deviceModel = QStringLiteral("APPLE SSD");
    return disk;
}

QString SimVolumes::mount(const Disk& disk)
{
    const QString path = QStringLiteral("/Volumes/") + disk.name;
    QDir().mkpath(Paths::local(path));
    m_volumes.push_back({path, disk});
    // The folder and the list entry come first, so a slot that runs at once finds both.
    Q_EMIT Volumes::shared().didMount(path);
    return path;
}

void SimVolumes::noticeWithoutPath()
{
    Q_EMIT Volumes::shared().didMount(QString());
}

bool SimVolumes::isMounted(const QString& path) const
{
    return find(path) != nullptr;
}

void SimVolumes::reset()
{
    m_volumes = {{QStringLiteral("/"), startUp()}};
    m_ejected.clear();
}

const SimVolumes::Mounted* SimVolumes::find(const QString& path) const
{
    for (const Mounted& volume : m_volumes)
        if (volume.path == path)
            return &volume;
    return nullptr;
}

QString SimVolumes::eject(const QString& path)
{
    const Mounted* volume = find(path);
    if (!volume)
        return QStringLiteral("The volume isn’t mounted.");
    if (!volume->disk.ejectError.isEmpty())
        return volume->disk.ejectError;
    m_ejected.append(path);
    std::erase_if(m_volumes, [&](const Mounted& mounted) { return mounted.path == path; });
    // An empty answer means success; every entry with this path is gone by now.
    return {};
}

} // namespace plat
