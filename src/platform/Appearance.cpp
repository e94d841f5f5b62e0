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
    const bool changed = m_system != mode;
    m_system = mode;
    if (changed)
        Q_EMIT systemChanged();
    if (effective() != before)
        Q_EMIT effectiveChanged();
}

void Appearance::reset()
{
    m_reduceMotion = false;
    m_lowPowerMode = false;
    // Through the setters, so that whatever follows the appearance (the application's palette)
    // returns to light with it.
    setOverride(std::nullopt);
    setSystem(Mode::light);
}

} // namespace plat
