/*
 * Reads the shared appearance on each call and caches nothing, so callers must ask again after a
 * change.
 */
#include "shell/kit/Motion.h"

#include "platform/Appearance.h"

namespace Motion {

bool reduced()
{
    return plat::Appearance::shared().reduceMotion();
}

bool decorative()
{
    const auto& appearance = plat::Appearance::shared();
    return !appearance.reduceMotion() && !appearance.lowPowerMode();
}

} // namespace Motion
