/*
 * Answers share-menu questions from the simulated Mac's list of services and records each
 * permitted share there instead of sending anything.
 */
#include "platform/Sharing.h"

#include "platform/Sim.h"

namespace plat::Sharing {

namespace {

SimSharing& sim()
{
    return Sim::instance().sharing();
}

} // namespace

std::optional<SharingService> named(const QString& name)
{
    for (const SharingService& service : sim().services())
        if (service.name == name)
            return service;
    return std::nullopt;
}

std::vector<SharingService> services(const QStringList& paths)
{
    // Nothing to share means no services, not the full list.
    if (paths.isEmpty())
        return {};
    return sim().services();
}

bool canPerform(const SharingService& service, const QStringList& paths)
{
    // The service is looked up again by name, so a stale or made-up one is turned down.
    return !paths.isEmpty() && named(service.name) && !sim().refuses(service.name);
}

void perform(const SharingService& service, const QStringList& paths)
{
    if (canPerform(service, paths))
        sim().record(service.name, paths);
}

} // namespace plat::Sharing
