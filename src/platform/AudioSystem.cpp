/*
 * Passes audio HAL style calls on to the simulated audio hardware and returns its status codes
 * unchanged. Around that it adds typed reads that check the size they got, ready-made stream
 * formats and tap descriptions, and an owning handle for listeners. A handle owns its registration
 * through a token, where 0 means it owns none; moving a handle hands the token over, so one
 * registration is never removed by two handles.
 */
#include "platform/AudioSystem.h"

#include "platform/Sim.h"

namespace plat::AudioSystem {

namespace {

SimAudio& sim()
{
    return Sim::instance().audio();
}

} // namespace

// Wildcards count only on the listener's side. With a wildcard scope and element 0, a mute
// listener covers mute on the output scope at element 0, but not at element 1.
bool Address::covers(const Address& changed) const
{
    return (selector == Selector::wildcard || selector == changed.selector) &&
           (scope == Scope::wildcard || scope == changed.scope) &&
           (element == wildcardElement || element == changed.element);
}

StreamFormat StreamFormat::float32(std::uint32_t channels, double rate)
{
    StreamFormat format;
    format.sampleRate = rate;
    format.formatFlags = isFloat | isPacked;
    format.channelsPerFrame = channels;
    format.bitsPerChannel = 32;
    // Channels are interleaved and a packet is one frame, so both sizes are one sample per
    // channel: 8 bytes for stereo.
    format.bytesPerFrame = format.bytesPerPacket = 4 * channels;
    return format;
}

StreamFormat StreamFormat::int16(std::uint32_t channels, double rate)
{
    StreamFormat format;
    format.sampleRate = rate;
    format.formatFlags = isSignedInteger | isPacked;
    format.channelsPerFrame = channels;
    format.bitsPerChannel = 16;
    // Two bytes a sample, so 4 bytes for a stereo frame.
    format.bytesPerFrame = format.bytesPerPacket = 2 * channels;
    return format;
}

int getPropertyDataSize(ObjectID object, const Address& address, std::uint32_t& size)
{
    return sim().getPropertyDataSize(object, address, size);
}

int getPropertyData(ObjectID object, const Address& address, std::uint32_t& size, void* data)
{
    return sim().getPropertyData(object, address, size, data);
}

int getPropertyValue(ObjectID object, const Address& address, QVariant& value)
{
    return sim().getPropertyValue(object, address, value);
}

int getUInt32(ObjectID object, const Address& address, std::uint32_t& value)
{
    std::uint32_t size = sizeof value;
    // Read into a local first, so the caller's value is left alone on any failure.
    std::uint32_t read = 0;
    const int status = getPropertyData(object, address, size, &read);
    if (status != noErr)
        return status;
    // The call replaces size with the bytes written; any other count than 4 means the property is
    // not a single 32-bit value.
    if (size != sizeof value)
        return badPropertySizeError;
    value = read;
    return noErr;
}

int setUInt32(ObjectID object, const Address& address, std::uint32_t value)
{
    return sim().setUInt32(object, address, value);
}

int getFloat(ObjectID object, const Address& address, float& value)
{
    std::uint32_t size = sizeof value;
    float read = 0;
    const int status = getPropertyData(object, address, size, &read);
    if (status != noErr)
        return status;
    if (size != sizeof value)
        return badPropertySizeError;
    value = read;
    return noErr;
}

int setFloat(ObjectID object, const Address& address, float value)
{
    return sim().setFloat(object, address, value);
}

bool isSettable(ObjectID object, const Address& address)
{
    return sim().isSettable(object, address);
}

std::optional<ObjectID> defaultDevice(std::uint32_t scope)
{
    const std::uint32_t selector = scope == Scope::input ? Selector::defaultInputDevice : Selector::defaultOutputDevice;
    ObjectID device = unknownObject;
    // The address names only a selector, so the global scope and main element apply. A successful
    // read of object 0 still counts as no device.
    if (getUInt32(systemObject, {selector}, device) != noErr || device == unknownObject)
        return std::nullopt;
    return device;
}

// Listeners.

Listener addListener(ObjectID object, const Address& address, QObject* context, ListenerBlock block)
{
    Listener listener;
    listener.m_object = object;
    listener.m_address = address;
    // The token is filled in through the last argument, and the status is kept in the handle for
    // the caller to check.
    listener.m_status = sim().addListener(object, address, context, std::move(block), listener.m_token);
    return listener;
}

Listener::~Listener()
{
    // Harmless for an empty or moved-from handle, as remove() returns early on token 0.
    remove();
}

Listener::Listener(Listener&& other) noexcept
    : m_object(other.m_object), m_address(other.m_address), m_token(other.m_token), m_status(other.m_status)
{
    // Without this the source's destructor would unregister the listener this handle has just
    // taken over.
    other.m_token = 0;
}

Listener& Listener::operator=(Listener&& other) noexcept
{
    if (this != &other) {
        // The old registration has to go before its token is overwritten, or no handle could
        // remove it any more. The self-assignment check keeps a handle from removing its own
        // listener here.
        remove();
        m_object = other.m_object;
        m_address = other.m_address;
        m_token = other.m_token;
        m_status = other.m_status;
        other.m_token = 0;
    }
    return *this;
}

int Listener::remove()
{
    if (m_token == 0)
        return illegalOperationError;
    const std::uint64_t token = m_token;
    // Cleared before the call, so the handle is inactive whatever status comes back, and a second
    // remove() answers illegalOperationError.
    m_token = 0;
    return sim().removeListener(token);
}

// Taps, aggregate devices, I/O.

TapDescription TapDescription::ofProcesses(std::vector<ObjectID> processes, QString deviceUID, int stream)
{
    TapDescription description;
    description.processes = std::move(processes);
    description.deviceUID = std::move(deviceUID);
    description.stream = stream;
    return description;
}

TapDescription TapDescription::stereoMixdown(std::vector<ObjectID> processes)
{
    TapDescription description;
    description.processes = std::move(processes);
    return description;
}

int createProcessTap(const TapDescription& description, ObjectID& tap)
{
    return sim().createProcessTap(description, tap);
}

int destroyProcessTap(ObjectID tap)
{
    return sim().destroyProcessTap(tap);
}

int createAggregateDevice(const QVariantMap& description, ObjectID& device)
{
    return sim().createAggregateDevice(description, device);
}

int destroyAggregateDevice(ObjectID device)
{
    return sim().destroyAggregateDevice(device);
}

int createIOProc(ObjectID device, IOBlock block, IOProcID& proc)
{
    return sim().createIOProc(device, std::move(block), proc);
}

int destroyIOProc(ObjectID device, IOProcID proc)
{
    return sim().destroyIOProc(device, proc);
}

int start(ObjectID device, IOProcID proc)
{
    return sim().start(device, proc);
}

int stop(ObjectID device, IOProcID proc)
{
    return sim().stop(device, proc);
}

} // namespace plat::AudioSystem
