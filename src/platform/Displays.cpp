/*
 * Reads and sets brightness on the simulated displays, answering none or false when the framework
 * is unavailable or the id is unknown.
 */
#include "platform/Displays.h"

#include "platform/Sim.h"

#include <cmath>

namespace plat::Displays {

bool isAvailable()
{
    return Sim::instance().displays().isAvailable();
}

std::optional<float> brightness(quint32 displayId)
{
    const auto& displays = Sim::instance().displays();
    if (!displays.isAvailable() || !displays.has(displayId))
        return std::nullopt;
    return displays.brightness(displayId);
}

bool setBrightness(quint32 displayId, float value)
{
    auto& displays = Sim::instance().displays();
    // NaN has to be refused here because std::clamp would let it through; a finite 1.5 is accepted
    // and set as 1.
    if (!displays.isAvailable() || !displays.has(displayId) || !std::isfinite(value))
        return false;
    displays.setBrightness(displayId, std::clamp(value, 0.0f, 1.0f));
    return true;
}

} // namespace plat::Displays
