/*
 * Keeps an in-memory set of HID services with their properties, plus one system-wide property
 * store. Writes from the program run through `write` or `writeSystem`, which call the hook and
 * then let `land` apply the configured behaviour and journal the attempt. The setters change the
 * same stores directly, without hook, behaviour or journal.
 */
#include "platform/sim/SimHID.h"

#include <algorithm>

namespace plat {

void SimHID::plugKeyboard(std::uint64_t registryId, const QVariantList& modifierPairs)
{
    // Plugging comes first, as `setProperty` ignores an id that is not plugged in. Without pairs
    // the property stays absent rather than being an empty list.
    plugService(registryId, HID::genericDesktopPage, HID::keyboardUsage);
    if (!modifierPairs.isEmpty())
        setProperty(registryId, HID::Key::modifierMappingPairs, modifierPairs);
}

void SimHID::plugService(std::uint64_t registryId, std::uint32_t usagePage, std::uint32_t usage)
{
    // Keeps ids unique, which `find` relies on; plugging an id again also drops its old properties
    // and write behaviour.
    unplug(registryId);
    m_devices.push_back({HID::Service{registryId, usagePage, usage}, {}, Writes::kept});
}

void SimHID::unplug(std::uint64_t registryId)
{
    std::erase_if(m_devices, [&](const Device& d) { return d.service.registryId == registryId; });
}

void SimHID::setProperty(std::uint64_t registryId, const QString& key, const QVariant& value)
{
    if (Device* device = find(registryId)) {
        if (value.isValid())
            device->properties.insert(key, value);
        else
            device->properties.remove(key);
    }
}

void SimHID::setSystemProperty(const QString& key, const QVariant& value)
{
    if (value.isValid())
        m_system.insert(key, value);
    else
        m_system.remove(key);
}

void SimHID::setWrites(std::uint64_t registryId, Writes writes)
{
    if (Device* device = find(registryId))
        device->writes = writes;
}

void SimHID::stepBacklight(int steps)
{
    // Steps beyond either end are lost: at 1.0, three steps up and one down end one step below
    // 1.0.
    m_backlight = std::clamp(m_backlight + steps * backlightStep, 0.0, 1.0);
}

void SimHID::reset()
{
    m_devices.clear();
    m_system.clear();
    m_systemWrites = Writes::kept;
    m_listFails = false;
    m_writes.clear();
    m_beforeWrite = nullptr;
    m_backlight = 0.5;
    // Comes after the clearing, so a reset leaves exactly one device, with no properties.
    plugKeyboard(builtInKeyboard);
}

std::optional<std::vector<HID::Service>> SimHID::services() const
{
    // A failed listing is nullopt, distinct from the empty list given when nothing is plugged in.
    if (m_listFails)
        return std::nullopt;
    std::vector<HID::Service> list;
    for (const Device& device : m_devices)
        list.push_back(device.service);
    return list;
}

// An unknown device and an unset key both give an invalid QVariant, so callers can't tell them
// apart.
QVariant SimHID::property(std::uint64_t registryId, const QString& key) const
{
    const Device* device = find(registryId);
    return device ? device->properties.value(key) : QVariant();
}

bool SimHID::write(std::uint64_t registryId, const QString& key, const QVariant& value)
{
    const Write write{registryId, key, value, false};
    // The hook runs before anything is stored or journaled, and sees `accepted` as false whatever
    // the outcome will be.
    if (m_beforeWrite)
        m_beforeWrite(write);
    Device* device = find(registryId); // after the hook: it may have unplugged the keyboard
    if (!device) {
        // A write to an absent device is journaled too, as not accepted.
        m_writes.push_back(write);
        return false;
    }
    return land(write, device->writes, device->properties);
}

bool SimHID::writeSystem(const QString& key, const QVariant& value)
{
    const Write write{std::nullopt, key, value, false};
    if (m_beforeWrite)
        m_beforeWrite(write);
    return land(write, m_systemWrites, m_system);
}

// Acceptance and storage are separate: any behaviour other than `kept` and `refused` reports
// success but leaves the store unchanged. `write` is taken by value so that the outcome can be
// filled in before it is journaled.
bool SimHID::land(Write write, Writes behaviour, QVariantMap& store)
{
    write.accepted = behaviour != Writes::refused;
    if (behaviour == Writes::kept)
        store.insert(write.key, write.value);
    m_writes.push_back(write);
    return write.accepted;
}

SimHID::Device* SimHID::find(std::uint64_t registryId)
{
    for (Device& device : m_devices)
        if (device.service.registryId == registryId)
            return &device;
    return nullptr;
}

const SimHID::Device* SimHID::find(std::uint64_t registryId) const
{
    return const_cast<SimHID*>(this)->find(registryId);
}

} // namespace plat
