#pragma once

#include <QObject>

#include <optional>

namespace plat {

// Light or dark: the simulated system setting, this application's override, and the effective
// value every adaptive colour is resolved from.
class Appearance : public QObject {
    Q_OBJECT

public:
    enum class Mode { light, dark };

    static Appearance& shared();

    Mode system() const { return m_system; }
    std::optional<Mode> override() const { return m_override; }
    Mode effective() const { return m_override.value_or(m_system); }
    bool isDark() const { return effective() == Mode::dark; }

    // This application's own appearance; none follows the system.
    void setOverride(std::optional<Mode> mode);
    // Test side and the simulated System Settings: the system-wide appearance.
    void setSystem(Mode mode);

    // The system's accessibility setting for reduced motion and its Low Power Mode; read at each
    // use, so nothing needs telling when they change.
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }
    bool lowPowerMode() const { return m_lowPowerMode; }
    void setLowPowerMode(bool on) { m_lowPowerMode = on; }

    void reset();

Q_SIGNALS:
    void effectiveChanged();
    // The system-wide setting, which the menu bar follows whatever this application's override.
    void systemChanged();

private:
    Appearance() = default;
    Mode m_system = Mode::light;
    std::optional<Mode> m_override;
    bool m_reduceMotion = false;
    bool m_lowPowerMode = false;
};

} // namespace plat
