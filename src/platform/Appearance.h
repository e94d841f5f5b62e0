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
    void reset();

Q_SIGNALS:
    void effectiveChanged();

private:
    Appearance() = default;
    Mode m_system = Mode::light;
    std::optional<Mode> m_override;
};

} // namespace plat
