// The simulated audio objects' properties: what each kind of object answers for each selector, and
// how injected faults bend the answers.

#include "platform/sim/SimAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

using namespace AudioSystem;

// beginRead trims m_reads once it holds this many entries, so a long run cannot grow the journal
// without end.
constexpr std::size_t readJournalLimit = 10000;

// Copies the object's raw memory, so T must be trivially copyable. The result is exactly sizeof(T)
// bytes long, which is why callers first cast to the width the property is read with, such as
// std::uint32_t for flags.
template <typename T> std::vector<std::byte> bytesOf(const T& value)
{
    std::vector<std::byte> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

std::vector<SimAudio::ObjectID> idsOf(const std::vector<SimAudio::Stream>& streams)
{
    std::vector<SimAudio::ObjectID> ids;
    for (const SimAudio::Stream& stream : streams)
        ids.push_back(stream.id);
    return ids;
}

// A device's mute lives in its own direction's scope (and answers the global scope too).
bool hasMute(const SimAudio::Device& device, std::uint32_t scope)
{
    return scope == Scope::global || scope == Scope::wildcard ||
           scope == (device.output ? Scope::output : Scope::input);
}

} // namespace

// Plain devices come first and aggregates after them, each group in its stored order. The list is
// built afresh on every call.
std::vector<SimAudio::ObjectID> SimAudio::deviceList() const
{
    std::vector<ObjectID> ids;
    for (const Device& d : m_devices)
        ids.push_back(d.id);
    for (const Aggregate& a : m_aggregates)
        ids.push_back(a.id);
    return ids;
}

// An id that is neither a device nor an aggregate gives an empty list, the same as a device asked
// in the other direction's scope. listValue therefore checks the object's kind before it calls
// this.
std::vector<SimAudio::ObjectID> SimAudio::streamsOf(ObjectID id, std::uint32_t scope) const
{
    for (const Device& d : m_devices)
        if (d.id == id) {
            const bool matches = scope == Scope::global || scope == (d.output ? Scope::output : Scope::input);
            return matches ? idsOf(d.streams) : std::vector<ObjectID>();
        }
    for (const Aggregate& a : m_aggregates)
        if (a.id == id) {
            std::vector<ObjectID> ids;
            // Each half is left out only for the opposite scope, so the global scope gives both,
            // input streams before output streams.
            if (scope != Scope::output)
                ids = idsOf(a.inputStreams);
            if (scope != Scope::input)
                for (ObjectID stream : idsOf(a.outputStreams))
                    ids.push_back(stream);
            return ids;
        }
    return {};
}

// Returns nullopt when the selector is no list property of this kind of object; an empty list is a
// real answer. The callers depend on the difference, since nullopt sends them on to the other
// kinds of value.
std::optional<std::vector<SimAudio::ObjectID>> SimAudio::listValue(ObjectID object, const Address& address) const
{
    const Kind kind = kindOf(object);
    switch (address.selector) {
    case Selector::devices:
        if (kind == Kind::system)
            return deviceList();
        break;
    case Selector::processObjectList:
        if (kind == Kind::system) {
            std::vector<ObjectID> ids;
            for (const Process& p : m_processes)
                ids.push_back(p.id);
            return ids;
        }
        break;
    case Selector::streams:
        if (kind == Kind::device || kind == Kind::aggregate)
            return streamsOf(object, address.scope);
        break;
    case Selector::processDevices:
        if (kind == Kind::process) {
            const Process& p = *process(object);
            std::vector<ObjectID> ids;
            // Only playing gives a process devices here: one that merely records, or any query in
            // the input scope, gets an empty list rather than an error.
            if (p.playing && address.scope != Scope::input)
                for (const QString& uid : processOutputs(p))
                    if (const ObjectID id = idOf(uid))
                        ids.push_back(id);
            return ids;
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Gives a property's value as raw bytes, trying the lists first. getPropertyDataSize takes its
// size from the length of this result, and getPropertyValue uses it only to learn whether the
// property exists. nullopt means that this kind of object does not have the property.
std::optional<std::vector<std::byte>> SimAudio::plainValue(ObjectID object, const Address& address) const
{
    const Kind kind = kindOf(object);
    if (auto list = listValue(object, address)) {
        std::vector<std::byte> bytes(list->size() * sizeof(ObjectID));
        // An empty vector may hand out a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (!list->empty())
            std::memcpy(bytes.data(), list->data(), bytes.size());
        return bytes;
    }
    switch (address.selector) {
    case Selector::defaultOutputDevice:
        if (kind == Kind::system)
            return bytesOf(std::uint32_t(m_defaultOutput));
        break;
    case Selector::defaultInputDevice:
        if (kind == Kind::system)
            return bytesOf(std::uint32_t(m_defaultInput));
        break;
    case Selector::deviceIsRunningSomewhere:
        if (kind == Kind::device || kind == Kind::aggregate)
            return bytesOf(std::uint32_t(runsSomewhere(object) ? 1 : 0));
        break;
    case Selector::deviceIsAlive:
        // The const_cast only serves to call device() from a const method; the device is read, not
        // changed.
        if (kind == Kind::device)
            return bytesOf(std::uint32_t(const_cast<SimAudio*>(this)->device(object)->alive ? 1 : 0));
        if (kind == Kind::aggregate)
            return bytesOf(std::uint32_t(1));
        break;
    case Selector::mute:
        // A scope that hasMute rejects falls through to nullopt, so asking an output device for
        // its input mute ends as an unknown property, not as "not muted".
        if (kind == Kind::device && hasMute(*const_cast<SimAudio*>(this)->device(object), address.scope))
            return bytesOf(std::uint32_t(const_cast<SimAudio*>(this)->device(object)->muted ? 1 : 0));
        break;
    case Selector::virtualMainVolume:
        // Unlike mute, the volume is answered whatever scope is asked.
        if (kind == Kind::device)
            return bytesOf(const_cast<SimAudio*>(this)->device(object)->volume);
        break;
    case Selector::virtualFormat:
        if (kind == Kind::stream)
            return bytesOf(findStream(object)->format);
        break;
    case Selector::processPID:
        if (kind == Kind::process)
            return bytesOf(std::int32_t(process(object)->pid));
        break;
    case Selector::processIsRunningInput:
        if (kind == Kind::process)
            return bytesOf(std::uint32_t(process(object)->recording ? 1 : 0));
        break;
    case Selector::processIsRunningOutput:
        if (kind == Kind::process)
            return bytesOf(std::uint32_t(process(object)->playing ? 1 : 0));
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Holds the properties that are objects rather than bytes: strings and the tap list.
// getPropertyDataSize reports these as one pointer, getPropertyData refuses them and
// getPropertyValue delivers them, so a selector added here changes all three.
std::optional<QVariant> SimAudio::referenceValue(ObjectID object, const Address& address) const
{
    const Kind kind = kindOf(object);
    switch (address.selector) {
    case Selector::deviceUID:
        if (kind == Kind::device || kind == Kind::aggregate)
            return QVariant(uidOf(object));
        break;
    case Selector::name:
        if (kind == Kind::device)
            return QVariant(const_cast<SimAudio*>(this)->device(object)->name);
        if (kind == Kind::aggregate)
            return QVariant(aggregate(object)->name);
        break;
    case Selector::processBundleID:
        if (kind == Kind::process)
            return QVariant(process(object)->bundleId);
        break;
    case Selector::tapUID:
        if (kind == Kind::tap)
            return QVariant(tap(object)->uid);
        break;
    case Selector::tapList:
        if (kind == Kind::aggregate)
            return QVariant(aggregate(object)->taps);
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The common start of every read. It handles the faults that stop a read outright and hands the
// fault back through `fault`, so that the caller can apply those that bend the value instead.
// Scope is not checked here; that is left to each property.
int SimAudio::beginRead(ObjectID object, const Address& address, ReadKind kind, PropertyFault& fault)
{
    // Dropping half at once keeps the costly erase rare: at 10000 entries the oldest 5000 go, and
    // the read being recorded makes 5001.
    if (m_reads.size() >= readJournalLimit)
        m_reads.erase(m_reads.begin(), m_reads.begin() + readJournalLimit / 2);
    // Recorded before any check, so refused reads and reads of unknown objects are in the journal
    // too. The last member is true for a data read and false for a size query.
    m_reads.push_back({object, address.selector, kind == ReadKind::data});
    // The fault is looked up before the object's kind, so one arranged for an id that does not
    // exist answers with its own error, not with badObjectError.
    fault = faultFor(object, address.selector);
    if (fault == PropertyFault::absent)
        return unknownPropertyError;
    if (fault == PropertyFault::refused)
        return illegalOperationError;
    if (kindOf(object) == Kind::none)
        return badObjectError;
    if (address.element != mainElement && address.element != wildcardElement)
        return unknownPropertyError; // every property here lives on the main element
    return noErr;
}

// The size is set to 0 first, so every failing path leaves 0 behind.
int SimAudio::getPropertyDataSize(ObjectID object, const Address& address, std::uint32_t& size)
{
    size = 0;
    PropertyFault fault;
    if (const int status = beginRead(object, address, ReadKind::size, fault); status != noErr)
        return status;
    // The answer is the size of one pointer however long the string or list is. Returning here
    // also means that zeroSize and oddSize do not touch these properties.
    if (referenceValue(object, address)) {
        size = sizeof(void*);
        return noErr;
    }
    const auto value = plainValue(object, address);
    if (!value)
        return unknownPropertyError;
    size = std::uint32_t(value->size());
    // Only the announced size is bent; getPropertyData still works with the true one. With
    // oddSize, a 4-byte flag is announced as 6 bytes.
    if (fault == PropertyFault::zeroSize)
        size = 0;
    else if (fault == PropertyFault::oddSize)
        size += 2;
    return noErr;
}

int SimAudio::getPropertyData(ObjectID object, const Address& address, std::uint32_t& size, void* data)
{
    // `size` goes in as the buffer's capacity and comes out as the bytes written, so the capacity
    // has to be saved before it is cleared.
    const std::uint32_t capacity = size;
    size = 0;
    PropertyFault fault;
    if (const int status = beginRead(object, address, ReadKind::data, fault); status != noErr)
        return status;
    if (auto list = listValue(object, address)) {
        // The size query does not apply this fault, so a caller told of three ids receives two, as
        // if one object had gone between the two calls.
        if (fault == PropertyFault::shrinks && !list->empty())
            list->pop_back();
        // A short buffer is no error for a list: it gets as many whole ids as fit, and `size`
        // tells how many bytes that was. Plain values below must fit entirely or the read fails.
        const std::size_t count = std::min<std::size_t>(list->size(), capacity / sizeof(ObjectID));
        if (count > 0)
            std::memcpy(data, list->data(), count * sizeof(ObjectID));
        size = std::uint32_t(count * sizeof(ObjectID));
        return noErr;
    }
    if (referenceValue(object, address))
        return unsupportedOperationError; // read with getPropertyValue
    const auto value = plainValue(object, address);
    if (!value)
        return unknownPropertyError;
    if (capacity < value->size())
        return badPropertySizeError;
    std::memcpy(data, value->data(), value->size());
    size = std::uint32_t(value->size());
    return noErr;
}

// The value is cleared first, so it is null after any error. The nullValue fault gives the same
// null together with noErr, which means that success alone does not promise a value.
int SimAudio::getPropertyValue(ObjectID object, const Address& address, QVariant& value)
{
    value = QVariant();
    PropertyFault fault;
    if (const int status = beginRead(object, address, ReadKind::data, fault); status != noErr)
        return status;
    const auto reference = referenceValue(object, address);
    // A property that exists only as bytes is reported as the wrong way of reading, one that does
    // not exist at all as unknown.
    if (!reference)
        return plainValue(object, address) ? unsupportedOperationError : unknownPropertyError;
    if (fault == PropertyFault::nullValue)
        return noErr;
    if (fault == PropertyFault::wrongType) {
        // The tap list stays a list and only its element has the wrong type, so a check of the
        // outer type alone does not notice. The other properties become a plain number.
        value = address.selector == Selector::tapList ? QVariant(QVariantList{qint64(42)}) : QVariant(qint64(42));
        return noErr;
    }
    value = *reference;
    return noErr;
}

// Faults are tested before the object and the selector, so an arranged refusal wins over
// badObjectError. Writes are not entered in the read journal.
int SimAudio::setUInt32(ObjectID object, const Address& address, std::uint32_t value)
{
    const PropertyFault fault = faultFor(object, address.selector);
    if (fault == PropertyFault::unsettable || fault == PropertyFault::writeRefused)
        return illegalOperationError;
    const Kind kind = kindOf(object);
    if (kind == Kind::system) {
        // A default device must be an id that exists now, plain or aggregate. Any other value is
        // refused with the same error as a selector the system object cannot set.
        const bool isDevice = kindOf(value) == Kind::device || kindOf(value) == Kind::aggregate;
        if (address.selector == Selector::defaultOutputDevice && isDevice) {
            setDefaultOutput(value);
            return noErr;
        }
        if (address.selector == Selector::defaultInputDevice && isDevice) {
            setDefaultInput(value);
            return noErr;
        }
        return illegalOperationError;
    }
    if (kind == Kind::none)
        return badObjectError;
    Device* d = device(object);
    if (d && address.selector == Selector::mute && hasMute(*d, address.scope)) {
        const bool muted = value != 0;
        // Writing the state the device already has succeeds without a notification, whereas
        // setFloat announces every write.
        if (d->muted != muted) {
            d->muted = muted;
            // The change is announced in the device's own direction, even when the write came
            // through the global scope.
            changed(object, {Selector::mute, d->output ? Scope::output : Scope::input});
        }
        return noErr;
    }
    return unknownPropertyError;
}

int SimAudio::setFloat(ObjectID object, const Address& address, float value)
{
    const Kind kind = kindOf(object);
    if (kind == Kind::none)
        return badObjectError;
    Device* d = device(object);
    if (!d || address.selector != Selector::virtualMainVolume)
        return unknownPropertyError;
    // A volume that is fixed by the device and one made unsettable by a fault give the same error;
    // a refused write gives a different one.
    if (!d->volumeSettable || faultFor(object, address.selector) == PropertyFault::unsettable)
        return unsupportedOperationError;
    if (faultFor(object, address.selector) == PropertyFault::writeRefused)
        return illegalOperationError;
    // This has to come before the clamp: NaN fails both of its comparisons and would be stored,
    // and infinity would turn into full volume.
    if (!std::isfinite(value))
        return illegalOperationError;
    // Values out of range are accepted and limited: 1.5 is stored as 1 and -0.2 as 0.
    d->volume = std::clamp(value, 0.0f, 1.0f);
    // The Mac announces every write, the program's own too.
    changed(object, {Selector::virtualMainVolume, Scope::output});
    return noErr;
}

// Has to agree with what setUInt32 and setFloat accept. The writeRefused fault is deliberately not
// reflected: the property still reports itself settable and only the write fails.
bool SimAudio::isSettable(ObjectID object, const Address& address) const
{
    if (faultFor(object, address.selector) == PropertyFault::unsettable)
        return false;
    const Kind kind = kindOf(object);
    if (kind == Kind::system)
        return address.selector == Selector::defaultOutputDevice || address.selector == Selector::defaultInputDevice;
    if (kind != Kind::device)
        return false;
    if (address.selector == Selector::virtualMainVolume)
        return const_cast<SimAudio*>(this)->device(object)->volumeSettable;
    return address.selector == Selector::mute && hasMute(*const_cast<SimAudio*>(this)->device(object), address.scope);
}

} // namespace plat
