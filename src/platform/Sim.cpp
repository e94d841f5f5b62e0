#include "platform/Sim.h"

namespace plat {

Sim& Sim::instance()
{
    static Sim sim;
    return sim;
}

void Sim::reset()
{
    m_events.reset();
    m_dialogs.reset();
}

} // namespace plat
