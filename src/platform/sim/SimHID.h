#pragma once

#include "platform/HID.h"

#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace plat {

// The simulated HID event system: keyboards and other services that can be plugged and
// unplugged, their properties (the key mapping and the modifier remaps of the keyboard settings),
// the system-wide properties, drivers that refuse a write or accept it without keeping it, the
// keyboard backlight, and a journal of every write. A bare Mac has its built-in keyboard.
class SimHID {
public:
    static constexpr std::uint64_t builtInKeyboard = 4294968610;
    // One step of the keyboard backlight, of its 0 to 1 range.
    static constexpr double backlightStep = 1.0 / 16;

    // What a driver does with a written value.
    enum class Writes { kept, refused, notKept };

    SimHID() { reset(); }

    struct Write {
        std::optional<std::uint64_t> service; // none: a system-wide property
        QString key;
        QVariant value;
        bool accepted = false;
    };

    // Arranging. A keyboard comes with no key mapping of its own; a replugged one has lost it.
    void plugKeyboard(std::uint64_t registryId, const QVariantList& modifierPairs = {});
    void plugService(std::uint64_t registryId, std::uint32_t usagePage, std::uint32_t usage);
    void unplug(std::uint64_t registryId);
    // Sets (or, with an invalid value, removes) a property as the system or another program would.
    void setProperty(std::uint64_t registryId, const QString& key, const QVariant& value);
    void setSystemProperty(const QString& key, const QVariant& value);
    void setWrites(std::uint64_t registryId, Writes writes);
    void setSystemWrites(Writes writes) { m_systemWrites = writes; }
    void setListFails(bool fails) { m_listFails = fails; }
    // Runs just before a write reaches a driver (a crash at that moment leaves what is stored now).
    void setBeforeWrite(std::function<void(const Write&)> hook) { m_beforeWrite = std::move(hook); }
    void setBacklight(double level) { m_backlight = level; }

    // Reading.
    bool isPlugged(std::uint64_t registryId) const { return find(registryId) != nullptr; }
    const std::vector<Write>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    double backlight() const { return m_backlight; }

    // The system reacts to the keyboard illumination keys.
    void stepBacklight(int steps);

    void reset();

    // Used by the platform layer.
    std::optional<std::vector<HID::Service>> services() const;
    QVariant property(std::uint64_t registryId, const QString& key) const;
    QVariant systemProperty(const QString& key) const { return m_system.value(key); }
    bool write(std::uint64_t registryId, const QString& key, const QVariant& value);
    bool writeSystem(const QString& key, const QVariant& value);

private:
    struct Device {
        HID::Service service;
        QVariantMap properties;
        Writes writes = Writes::kept;
    };
    Device* find(std::uint64_t registryId);
    const Device* find(std::uint64_t registryId) const;
    bool land(Write write, Writes behaviour, QVariantMap& store);

    std::vector<Device> m_devices;
    QVariantMap m_system;
    Writes m_systemWrites = Writes::kept;
    bool m_listFails = false;
    std::vector<Write> m_writes;
    std::function<void(const Write&)> m_beforeWrite;
    double m_backlight = 0.5;
};

} // namespace plat
