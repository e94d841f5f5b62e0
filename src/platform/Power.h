#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

// Power assertions: a named claim that keeps the Mac from idle sleep while it is held.
// Simulated: `Sim::instance().power()`.
namespace Power {

using AssertionID = std::uint32_t;

// The assertion type that keeps the system (not the display) from sleeping while the user is idle.
inline const QString preventUserIdleSystemSleep = QStringLiteral("PreventUserIdleSystemSleep");
// The assertion type that keeps the display from dimming and sleeping while the user is idle.
inline const QString preventUserIdleDisplaySleep = QStringLiteral("PreventUserIdleDisplaySleep");

enum class Level { off, on };

// The new assertion's identifier (never 0), or none when the system refuses it.
std::optional<AssertionID> createAssertion(const QString& type, Level level, const QString& name);
// False when no assertion with this identifier is held.
bool releaseAssertion(AssertionID id);

// A power source the Mac reports, by the name its section of the power tool's settings has
// ("Battery Power", "AC Power", "UPS Power"), and whether Low Power Mode is on for it.
struct Source {
    QString name;
    bool lowPowerMode = false;
    bool operator==(const Source&) const = default;
};
inline const QString batteryPower = QStringLiteral("Battery Power");
inline const QString acPower = QStringLiteral("AC Power");

// The sources in the order the power tool lists them; a desktop Mac has only "AC Power".
std::vector<Source> sources();

} // namespace Power

} // namespace plat
