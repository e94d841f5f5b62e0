/*
 * Keeps the application's declared entries in a list of its own, and passes the provider and the
 * menu refresh on to the simulated Mac's services.
 */
#include "platform/Services.h"

#include "platform/Sim.h"

namespace plat::Services {

namespace {

std::vector<Declaration>& table()
{
    static std::vector<Declaration> entries;
    return entries;
}

} // namespace

void declare(std::vector<Declaration> entries)
{
    // Replaces the whole list: earlier entries go, and iterators into them end.
    table() = std::move(entries);
}

const std::vector<Declaration>& declarations()
{
    return table();
}

void setProvider(Provider* provider)
{
    Sim::instance().services().setProvider(provider);
}

Provider* provider()
{
    return Sim::instance().services().provider();
}

void updateDynamicServices()
{
    Sim::instance().services().refresh();
}

} // namespace plat::Services
