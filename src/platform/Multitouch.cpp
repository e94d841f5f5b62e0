/*
 * Hands out the trackpad function table held by the simulated Mac.
 */
#include "platform/Multitouch.h"

#include "platform/Sim.h"

namespace plat::Multitouch {

const Functions* load()
{
    return Sim::instance().multitouch().load();
}

} // namespace plat::Multitouch
