#include "input/InputRouter.h"

#include <algorithm>

void InputRouter::update()
{
    // The routes follow the modules' settings; the tap itself comes with the simulated event tap.
    m_types.clear();
    for (Module* module : modules)
        for (plat::EventType type : module->eventTypes())
            if (std::find(m_types.begin(), m_types.end(), type) == m_types.end())
                m_types.push_back(type);
}

void InputRouter::stop()
{
    m_hasTap = false;
}
