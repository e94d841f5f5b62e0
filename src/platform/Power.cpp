/*
 * Hands each power call straight to the simulation's power object and keeps no assertions or
 * sources of its own.
 */
#include "platform/Power.h"

#include "platform/Sim.h"

namespace plat::Power {

std::optional<AssertionID> createAssertion(const QString& type, Level level, const QString& name)
{
    return Sim::instance().power().create(type, level, name);
}

bool releaseAssertion(AssertionID id)
{
    return Sim::instance().power().release(id);
}

std::vector<Source> sources()
{
    return Sim::instance().power().sources();
}

} // namespace plat::Power
