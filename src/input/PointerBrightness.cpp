#include "input/PointerBrightness.h"

#include "platform/Displays.h"
#include "platform/Screens.h"

#include <algorithm>
#include <cmath>

namespace PointerBrightness {

std::optional<float> adjust(float step)
{
    if (!plat::Displays::isAvailable() || !std::isfinite(step))
        return std::nullopt;
    const quint32 display = plat::Screens::shared().main().displayId;
    const std::optional<float> current = plat::Displays::brightness(display);
    if (!current || !std::isfinite(*current))
        return std::nullopt;
    float value = std::clamp(*current + step, floor, 1.0f);
    // A display already below the floor stays where it is when dimmed further, never brightens.
    if (step < 0 && value > *current)
        value = *current;
    if (!plat::Displays::setBrightness(display, value))
        return std::nullopt;
    return value;
}

} // namespace PointerBrightness
