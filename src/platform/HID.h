#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

// The HID event system: its services (keyboards among them) with their properties, and the
// system-wide properties. Property values are property-list values; numbers keep the Mac's values.
namespace plat::HID {

inline constexpr std::uint32_t genericDesktopPage = 1;
inline constexpr std::uint32_t keyboardUsage = 6;

// Property names the system uses.
namespace Key {
inline const QString userKeyMapping = QStringLiteral("UserKeyMapping");
inline const QString modifierMappingPairs = QStringLiteral("HIDKeyboardModifierMappingPairs");
inline const QString mappingSource = QStringLiteral("HIDKeyboardModifierMappingSrc");
inline const QString mappingDestination = QStringLiteral("HIDKeyboardModifierMappingDst");
inline const QString capsLockDelayOverride = QStringLiteral("CapsLockDelayOverride");
} // namespace Key

struct Service {
    std::uint64_t registryId = 0;
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;

    bool conformsTo(std::uint32_t page, std::uint32_t pageUsage) const
    {
        return usagePage == page && usage == pageUsage;
    }
};

// The services in the system's order; none when the list cannot be copied.
std::optional<std::vector<Service>> services();

// A service's property; an invalid QVariant when it is absent or the service is gone.
QVariant property(std::uint64_t registryId, const QString& key);
// False when the service refuses the value. A driver may accept a value and not keep it: read
// it back to know.
bool setProperty(std::uint64_t registryId, const QString& key, const QVariant& value);

// The event system's own properties.
QVariant systemProperty(const QString& key);
bool setSystemProperty(const QString& key, const QVariant& value);

} // namespace plat::HID
