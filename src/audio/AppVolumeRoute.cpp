/*
 * Plays one application's sound at its own level by tapping its processes, silencing their normal
 * playback and sending the tapped sound through a gain to the default output. The constructor
 * first checks the output without creating anything, then makes the tap, the aggregate device and
 * the I/O block in that order and starts the device last. Members are filled in only once
 * everything runs. From then on the stored UIDs, not the numeric identifiers, decide what still
 * belongs to the route, both when attached() checks it and when close() tears it down.
 */
#include "audio/AppVolumeRoute.h"

#include "audio/AudioKeys.h"
#include "audio/HAL.h"
#include "audio/PreviewMute.h"
#include "platform/Uuid.h"

#include <algorithm>

using namespace plat::AudioSystem;

QString AppVolumeRoute::message(Failure failure)
{
    switch (failure) {
    case Failure::output:
        return QStringLiteral("App volume requires playback through a supported stereo output.");
    case Failure::tap:
        return QStringLiteral("Couldn’t isolate this app’s audio. Try again while it’s playing.");
    case Failure::stream:
        return QStringLiteral("This device doesn’t expose an isolated stereo playback stream.");
    case Failure::start:
        return QStringLiteral("Couldn’t start app volume. Check System Audio Recording access in Privacy & Security.");
    }
    return {};
}

// The text is encoded once and kept as a member because what() hands out a pointer into it; a
// temporary would be gone before the caller read it.
AppVolumeRoute::Error::Error(Failure failure) : m_failure(failure), m_utf8(message(failure).toUtf8()) {}

// Asks for the size first, then for the data, and cuts the list to what the second call delivered,
// since the list can shrink in between. With 4-byte identifiers, a size of 12 makes room for
// three; if only 8 bytes come back, two remain.
std::vector<ObjectID> AppVolumeRoute::ids(ObjectID object, std::uint32_t selector, std::uint32_t scope)
{
    const Address address{selector, scope, mainElement};
    std::uint32_t size = 0;
    if (getPropertyDataSize(object, address, size) != noErr || size == 0 || size % sizeof(ObjectID) != 0)
        return {};
    std::vector<ObjectID> list(size / sizeof(ObjectID), unknownObject);
    if (getPropertyData(object, address, size, list.data()) != noErr)
        return {};
    list.resize(std::min<std::size_t>(list.size(), size / sizeof(ObjectID)));
    return list;
}

bool AppVolumeRoute::stereo(ObjectID device, std::uint32_t scope)
{
    const auto streams = ids(device, Selector::streams, scope);
    // A failed read gives an empty list, so it is refused here just like a device with several
    // streams.
    if (streams.size() != 1)
        return false;
    StreamFormat format{0, 0, 0, 0, 0, 0, 0, 0, 0}; // zeroed: a short read leaves no plausible format
    std::uint32_t size = sizeof format;
    if (getPropertyData(streams.front(), {Selector::virtualFormat, Scope::global, mainElement}, size, &format) != noErr)
        return false;
    // Only the float bit is tested among the flags; other bits may be set without the format being
    // refused.
    return format.formatID == StreamFormat::linearPCM && (format.formatFlags & StreamFormat::isFloat) != 0 &&
           format.channelsPerFrame == 2 && format.bitsPerChannel == 32;
}

IOBlock AppVolumeRoute::makeIO(std::shared_ptr<StreamGain> gain)
{
    // The block keeps the gain alive for as long as the device may still call it.
    return [gain = std::move(gain)](std::span<const Buffer> input, std::span<Buffer> output) {
        gain->render(input, output);
    };
}

// Up to the creation of the tap a failure can simply throw, as there is nothing to undo. After
// that each failure has to go through `failed`, because the destructor of a half-built object does
// not run.
AppVolumeRoute::AppVolumeRoute(MixerClient client, int percent) : m_client(std::move(client))
{
    const auto output = defaultDevice(Scope::output);
    if (!output)
        throw Error(Failure::output);
    const ObjectID device = *output;
    if (m_client.targets.empty())
        throw Error(Failure::output);
    const auto outputUID = HAL::name(device, Selector::deviceUID);
    if (!outputUID || outputUID->startsWith(AudioKeys::privateDevicePrefix))
        throw Error(Failure::output); // the default output is one of our own devices
    if (!stereo(device, Scope::output))
        throw Error(Failure::output);
    // One process of the client playing on the default output is enough. A client heard only on
    // another device is refused, since the tap is made for this output.
    const bool playsThere = std::any_of(m_client.targets.begin(), m_client.targets.end(), [&](ObjectID process) {
        const auto devices = ids(process, Selector::processDevices, Scope::output);
        return std::find(devices.begin(), devices.end(), device) != devices.end();
    });
    if (!playsThere)
        throw Error(Failure::output);

    TapDescription description = TapDescription::ofProcesses(
        std::vector<ObjectID>(m_client.targets.begin(), m_client.targets.end()), *outputUID, 0);
    description.name = QStringLiteral("Quorvantelis • ") + m_client.name;
    description.isPrivate = true;
    description.exclusive = false; // the listed processes are the ones tapped
    description.processRestore = false;
    // The processes fall silent only while the tap is being read, so the sound is not heard twice,
    // and their normal playback returns when the route stops.
    description.muteBehavior = MuteBehavior::mutedWhenTapped;
    ObjectID tap = unknownObject;
    if (createProcessTap(description, tap) != noErr || tap == unknownObject)
        throw Error(Failure::tap);
    const QString uid = plat::uuidString(description.uuid);

    // These starting values mean "not made yet". The lambda below captures them by reference, so
    // it sees how far the build got and undoes just that, in reverse order: I/O block, aggregate
    // device, tap.
    ObjectID aggregate = unknownObject;
    IOProcID io = 0;
    // Nothing of a failed attempt survives it.
    auto failed = [&](Failure failure) {
        if (io != 0)
            destroyIOProc(aggregate, io);
        if (aggregate != unknownObject)
            destroyAggregateDevice(aggregate);
        destroyProcessTap(tap);
        return Error(failure);
    };

    // The output takes part with no input channels and two output channels, which leaves the tap
    // as the only source of input. The output is also the master, and the tap is drift-corrected
    // against it.
    const QVariantMap dictionary{
        {QStringLiteral("name"), description.name},
        {QStringLiteral("uid"), AudioKeys::levelDevicePrefix + uid},
        {QStringLiteral("private"), true},
        {QStringLiteral("stacked"), false},
        {QStringLiteral("master"), *outputUID},
        {QStringLiteral("subdevices"), QVariantList{QVariantMap{{QStringLiteral("uid"), *outputUID},
                                                                {QStringLiteral("channels-in"), 0},
                                                                {QStringLiteral("channels-out"), 2}}}},
        {QStringLiteral("tapautostart"), false},
        {QStringLiteral("taps"), QVariantList{QVariantMap{{QStringLiteral("uid"), uid}, {QStringLiteral("drift"), 1}}}},
    };
    if (createAggregateDevice(dictionary, aggregate) != noErr || aggregate == unknownObject)
        throw failed(Failure::stream);
    // Checks what the system actually built before any sound runs through it: exactly this tap,
    // and a single stereo float stream each way. An additional input stream would make the count
    // two and end the attempt.
    if (PreviewMute::tapUIDs(aggregate) != QStringList{uid} || !stereo(aggregate, Scope::input) ||
        !stereo(aggregate, Scope::output))
        throw failed(Failure::stream);

    // The cast comes before the division: 40 becomes 0.4, where whole numbers would give 0.
    auto gain = std::make_shared<StreamGain>(float(percent) / 100);
    if (createIOProc(aggregate, makeIO(gain), io) != noErr || io == 0) {
        // Cleared so that `failed` does not try to destroy an I/O block that was not properly
        // created.
        io = 0;
        throw failed(Failure::start);
    }
    if (defaultDevice(Scope::output) != device)
        throw failed(Failure::start); // the output changed while the route was being built
    if (start(aggregate, io) != noErr)
        throw failed(Failure::start);

    // The block holds the same gain object, so a change made through gain() reaches the running
    // sound without rebuilding the route.
    m_gain = std::move(gain);
    m_device = device;
    m_outputUID = *outputUID;
    m_uid = uid;
    m_tap = tap;
    m_aggregate = aggregate;
    m_io = io;
}

bool AppVolumeRoute::attached() const
{
    if (m_closed)
        return false;
    if (defaultDevice(Scope::output) != m_device)
        return false;
    // A UID that can no longer be read compares unequal, so a vanished device or tap counts as
    // detached.
    return HAL::name(m_device, Selector::deviceUID) == m_outputUID && HAL::name(m_tap, Selector::tapUID) == m_uid &&
           PreviewMute::tapUIDs(m_aggregate) == QStringList{m_uid};
}

void AppVolumeRoute::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // An identifier may have been reused by someone else since: destroy only what is still ours.
    if (HAL::name(m_aggregate, Selector::deviceUID) == AudioKeys::levelDevicePrefix + m_uid) {
        stop(m_aggregate, m_io);
        destroyIOProc(m_aggregate, m_io);
        destroyAggregateDevice(m_aggregate);
    }
    // Checked apart from the aggregate device, because either can disappear while the other
    // remains.
    if (HAL::name(m_tap, Selector::tapUID) == m_uid)
        destroyProcessTap(m_tap);
}
