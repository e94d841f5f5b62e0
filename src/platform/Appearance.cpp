#include "platform/Appearance.h"

namespace plat {

Appearance& Appearance::shared()
{
    static Appearance appearance;
    return appearance;
}

void Appearance::setOverride(std::optional<Mode> mode)
{
    const Mode before = effective();
    m_override = mode;
    if (effective() != before)
        Q_EMIT effectiveChanged();
}

void Appearance::setSystem(Mode mode)
{
    const Mode before = effective();
    m_system = mode;
    if (effective() != before)
        Q_EMIT effectiveChanged();
}

void Appearance::reset()
{
    m_system = Mode::light;
    m_override.reset();
    m_reduceMotion = false;
    m_lowPowerMode = false;
}

} // namespace plat
