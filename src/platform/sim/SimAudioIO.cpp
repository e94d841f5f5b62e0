// The simulated audio hardware's taps, aggregate devices and I/O: what the program creates, and the
// plans that the I/O threads play.

#include "platform/sim/SimAudio.h"

#include "platform/Sim.h"
#include "platform/Uuid.h"

#include <algorithm>
#include <set>

namespace plat {

namespace {

using namespace AudioSystem;

// I/O proc identifiers are never reused in a process.
IOProcID nextProc = 1;

// Asks for the current state on every call, so `start` can check again after a prompt and
// `addUnit` uses the state at the time the plan is built.
bool recordingGranted()
{
    return Sim::instance().privacy().effective(SimPrivacy::Service::systemAudioRecording);
}

} // namespace

// Taps.

int SimAudio::createProcessTap(const TapDescription& description, ObjectID& tap)
{
    // Set first so that a failed call, or one answered with `zero`, leaves the caller with no
    // usable id.
    tap = unknownObject;
    bool zero = false;
    // The call may be answered with an error, or with success and `zero` set; in the latter case
    // no tap is made, yet the caller gets `noErr`.
    int status = answerCall(Call::createProcessTap, unknownObject, zero);
    const QString uid = uuidString(description.uuid);
    if (status == noErr && !zero) {
        // An empty process list passes, as `all_of` is true for no elements.
        const bool processesExist = std::all_of(description.processes.begin(), description.processes.end(),
                                                [&](ObjectID id) { return kindOf(id) == Kind::process; });
        const Device* target = nullptr;
        for (const Device& d : m_devices)
            if (d.uid == description.deviceUID)
                target = &d;
        // Without a device UID the stream number is not looked at. With one, it must index the
        // device's streams: a device with 1 stream accepts only 0.
        const bool targetFits = description.deviceUID.isEmpty() ||
                                (target && description.stream >= 0 && description.stream < int(target->streams.size()));
        // Aggregates refer to taps by UID, so two taps with the same one could not be told apart.
        const bool unique = std::none_of(m_taps.begin(), m_taps.end(), [&](const Tap& t) { return t.uid == uid; });
        if (!processesExist || !targetFits || !unique) {
            status = illegalOperationError;
        } else {
            // The format follows the chosen device stream, or is 2-channel float without one; a
            // set `m_tapFormat` overrides both.
            StreamFormat format = target ? target->streams[description.stream].format : StreamFormat::float32(2);
            if (m_tapFormat)
                format = *m_tapFormat;
            tap = nextId();
            m_taps.push_back({tap, uid, description, Owner::client, format});
        }
    }
    record(Call::createProcessTap, tap, status);
    replan();
    return status;
}

int SimAudio::destroyProcessTap(ObjectID id)
{
    bool zero = false;
    int status = answerCall(Call::destroyProcessTap, id, zero);
    if (status == noErr && kindOf(id) != Kind::tap)
        status = badObjectError;
    if (status == noErr)
        removeTap(id);
    record(Call::destroyProcessTap, id, status);
    return status;
}

void SimAudio::removeTap(ObjectID id)
{
    // Aggregates that list the tap keep its UID and input stream. `addUnit` then finds no matching
    // tap, so that stream carries zeros and the other buffers keep their positions.
    std::erase_if(m_taps, [&](const Tap& t) { return t.id == id; });
    replan();
}

bool SimAudio::taps(const Tap& tap, const Process& process) const
{
    const auto& listed = tap.description.processes;
    // The list means opposite things in the two modes: with process 5 listed, an exclusive tap
    // takes process 7 but an ordinary one takes process 5.
    const bool named = std::find(listed.begin(), listed.end(), process.id) != listed.end();
    if (tap.description.exclusive ? !named : named)
        return true;
    // Lets an ordinary tap also catch a process whose id is not listed but whose bundle id is, for
    // instance one that got a new object id.
    return tap.description.processRestore && tap.description.bundleIDs.contains(process.bundleId);
}

// Aggregate devices.

int SimAudio::createAggregateDevice(const QVariantMap& description, ObjectID& id)
{
    id = unknownObject;
    bool zero = false;
    int status = answerCall(Call::createAggregateDevice, unknownObject, zero);
    const QString uid = description.value(QStringLiteral("uid")).toString();
    // An empty UID, or one already in use, is refused because clocks and engines are looked up by
    // UID.
    if (status == noErr && !zero && (uid.isEmpty() || idOf(uid) != unknownObject))
        status = illegalOperationError;
    if (status == noErr && !zero) {
        Aggregate a;
        a.uid = uid;
        a.name = description.value(QStringLiteral("name")).toString();
        a.isPrivate = description.value(QStringLiteral("private")).toBool();
        a.master = description.value(QStringLiteral("master")).toString();
        a.tapAutostart = description.value(QStringLiteral("tapautostart")).toBool();
        a.owner = Owner::client;
        for (const QVariant& entry : description.value(QStringLiteral("subdevices")).toList()) {
            const QVariantMap sub = entry.toMap();
            a.subdevices.push_back({sub.value(QStringLiteral("uid")).toString(),
                                    sub.value(QStringLiteral("channels-in")).toInt(),
                                    sub.value(QStringLiteral("channels-out")).toInt()});
        }
        // Streams are added in the order of the sub-device list. An entry whose UID matches no
        // device stays in the list but adds no stream.
        for (const SubDevice& sub : a.subdevices)
            for (const Device& d : m_devices)
                if (d.uid == sub.uid) {
                    auto& streams = d.output ? a.outputStreams : a.inputStreams;
                    // The channel counts act as a switch: a positive count for the device's
                    // direction adds all its streams with their full formats, while 0 adds none.
                    if ((d.output ? sub.channelsOut : sub.channelsIn) > 0)
                        for (const Stream& s : d.streams)
                            streams.push_back({unknownObject, s.format});
                }
        // The taps' streams come last among the inputs, in the order listed.
        for (const QVariant& entry : description.value(QStringLiteral("taps")).toList()) {
            const QString tapUid = entry.toMap().value(QStringLiteral("uid")).toString();
            // Only taps that exist now are recorded, each with exactly one stream. `addUnit`
            // relies on this pairing when it treats the last `taps.size()` input streams as the
            // taps' own.
            for (const Tap& t : m_taps)
                if (t.uid == tapUid) {
                    a.taps.append(tapUid);
                    a.inputStreams.push_back({unknownObject, t.format});
                }
        }
        // Streams were added with a placeholder id; real ids are given out only here, the device
        // first, then its inputs, then its outputs.
        a.id = id = nextId();
        for (Stream& s : a.inputStreams)
            s.id = nextId();
        for (Stream& s : a.outputStreams)
            s.id = nextId();
        m_aggregates.push_back(a);
        changed(systemObject, {Selector::devices});
    }
    record(Call::createAggregateDevice, id, status);
    // Needed although nothing has started on the new device: with `tapAutostart` its muting taps
    // silence processes at once, which changes the direct sound of other clocks.
    replan();
    return status;
}

int SimAudio::destroyAggregateDevice(ObjectID id)
{
    bool zero = false;
    int status = answerCall(Call::destroyAggregateDevice, id, zero);
    if (status == noErr && kindOf(id) != Kind::aggregate)
        status = badObjectError;
    if (status == noErr) {
        removeAggregate(id);
        changed(systemObject, {Selector::devices});
    }
    record(Call::destroyAggregateDevice, id, status);
    return status;
}

void SimAudio::removeAggregate(ObjectID id)
{
    // Erasing the procs does not yet end their blocks, because the current plan shares ownership
    // of them. `replan` swaps that plan out, after which the blocks can go.
    std::erase_if(m_procs, [&](const IOProc& p) { return p.device == id; });
    std::erase_if(m_aggregates, [&](const Aggregate& a) { return a.id == id; });
    replan();
}

// I/O procs.

int SimAudio::createIOProc(ObjectID device, IOBlock block, IOProcID& proc)
{
    // Identifiers start at 1, so 0 stands for no proc.
    proc = 0;
    bool zero = false;
    int status = answerCall(Call::createIOProc, device, zero);
    const Kind kind = kindOf(device);
    if (status == noErr && kind != Kind::device && kind != Kind::aggregate)
        status = badDeviceError;
    if (status == noErr && !block)
        status = illegalOperationError;
    if (status == noErr && !zero) {
        proc = nextProc++;
        // The block is held by a shared pointer so that a plan can use the same block and keep it
        // alive without copying it. No new plan is needed here, since the proc is not started.
        m_procs.push_back({proc, device, std::make_shared<const IOBlock>(std::move(block))});
    }
    record(Call::createIOProc, device, status);
    return status;
}

int SimAudio::destroyIOProc(ObjectID device, IOProcID proc)
{
    bool zero = false;
    int status = answerCall(Call::destroyIOProc, device, zero);
    // The erase is part of the condition: it runs only if the call was not answered with an error,
    // and an erased count of 0 means that the device has no such proc.
    if (status == noErr &&
        std::erase_if(m_procs, [&](const IOProc& p) { return p.device == device && p.id == proc; }) == 0)
        status = kindOf(device) == Kind::none ? badDeviceError : illegalOperationError;
    record(Call::destroyIOProc, device, status);
    if (status == noErr)
        replan(); // waits until the I/O thread no longer runs the block, then releases it
    return status;
}

int SimAudio::start(ObjectID device, IOProcID proc)
{
    bool zero = false;
    int status = answerCall(Call::start, device, zero);
    // May be the end iterator. The check below turns that into an error, and `it` is used only
    // while the status is `noErr`.
    auto it = std::find_if(m_procs.begin(), m_procs.end(),
                           [&](const IOProc& p) { return p.device == device && p.id == proc; });
    if (status == noErr && it == m_procs.end())
        status = kindOf(device) == Kind::none ? badDeviceError : illegalOperationError;
    const Aggregate* a = aggregate(device);
    // Only aggregates with taps need the grant; other devices start without asking.
    if (status == noErr && a && !a->taps.isEmpty() && !recordingGranted()) {
        auto& privacy = Sim::instance().privacy();
        // The prompt appears only while the question is still open, so an earlier refusal is not
        // asked about again.
        if (privacy.audioRecordingStatus() == SimPrivacy::notAsked)
            privacy.prompt(QStringLiteral("audio"), SimPrivacy::Service::systemAudioRecording, {});
        // Checked again because the prompt may have changed the answer. With `m_ungrantedSilent`
        // the start succeeds without the grant, and the tap buffers stay at zero through
        // `silentTaps`.
        if (!recordingGranted() && !m_ungrantedSilent)
            status = illegalOperationError;
    }
    const bool wasRunning = isRunning(device);
    if (status == noErr)
        it->started = true;
    record(Call::start, device, status);
    if (status == noErr && !wasRunning) {
        replan();
        changed(device, {Selector::deviceIsRunningSomewhere});
    }
    return status;
}

int SimAudio::stop(ObjectID device, IOProcID proc)
{
    bool zero = false;
    int status = answerCall(Call::stop, device, zero);
    auto it = std::find_if(m_procs.begin(), m_procs.end(),
                           [&](const IOProc& p) { return p.device == device && p.id == proc; });
    if (status == noErr && it == m_procs.end())
        status = kindOf(device) == Kind::none ? badDeviceError : illegalOperationError;
    const bool wasRunning = isRunning(device);
    // The proc stays registered, so `start` accepts the same identifier again.
    if (status == noErr)
        it->started = false;
    record(Call::stop, device, status);
    if (status == noErr && wasRunning && !isRunning(device)) {
        replan();
        changed(device, {Selector::deviceIsRunningSomewhere});
    }
    return status;
}

bool SimAudio::hasStarted(ObjectID device) const
{
    // Counts only procs registered on the device itself. `planFor` picks its units by this, so a
    // hardware device that merely clocks a running aggregate gets no unit of its own.
    return std::any_of(m_procs.begin(), m_procs.end(),
                       [&](const IOProc& p) { return p.device == device && p.started; });
}

bool SimAudio::isRunning(ObjectID device) const
{
    if (hasStarted(device))
        return true;
    // A hardware device also runs while something that plays through it does.
    const QString uid = uidOf(device);
    // If an aggregate clocked by device A is started, A has no started proc yet counts as running
    // through this search.
    return std::any_of(m_procs.begin(), m_procs.end(),
                       [&](const IOProc& p) { return p.started && p.device != device && clockOf(p.device) == uid; });
}

bool SimAudio::runs(const Aggregate& aggregate) const
{
    return hasStarted(aggregate.id);
}

// A tapped process is silent while a muting tap is active (held by an aggregate that starts its
// taps, or read by a running one), or while a tap that mutes when tapped is being read.
bool SimAudio::silenced(const Process& process) const
{
    for (const Tap& t : m_taps) {
        // A muting tap does nothing by itself; it takes effect only through an aggregate that
        // lists it.
        if (t.description.muteBehavior == MuteBehavior::unmuted || !taps(t, process))
            continue;
        for (const Aggregate& a : m_aggregates) {
            if (!a.taps.contains(t.uid))
                continue;
            const bool read = runs(a);
            // For a `muted` tap an existing aggregate with `tapAutostart` is enough, even before
            // any proc starts. The other muting behavior needs an aggregate that is running.
            if (read || (t.description.muteBehavior == MuteBehavior::muted && a.tapAutostart))
                return true;
        }
    }
    return false;
}

// Engines and plans.

QString SimAudio::clockOf(ObjectID id) const
{
    for (const Device& d : m_devices)
        if (d.id == id)
            return d.uid;
    // An id that is neither a hardware device nor an aggregate gives an empty clock, which the
    // driving methods below take as nothing to do.
    const Aggregate* a = aggregate(id);
    if (!a)
        return {};
    auto isHardware = [&](const QString& uid) {
        return std::any_of(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.uid == uid; });
    };
    // The master wins if it names real hardware, then the first hardware sub-device in list order.
    // An aggregate with neither, such as one made of taps alone, is its own clock and so gets its
    // own engine.
    if (isHardware(a->master))
        return a->master;
    for (const SubDevice& sub : a->subdevices)
        if (isHardware(sub.uid))
            return sub.uid;
    return a->uid;
}

SimAudioEngine& SimAudio::engine(const QString& clock)
{
    auto& slot = m_engines[clock];
    if (!slot) {
        // The engine starts with an empty plan, which does not count as running, so in no driving
        // mode does it cycle by itself before the real plan arrives.
        slot = std::make_unique<SimAudioEngine>(m_driving);
        slot->setPlan(planFor(clock));
    }
    return *slot;
}

SimAudio::BufferSetup SimAudio::bufferSetup(ObjectID device, Side side) const
{
    // A setup for this device comes first, then the one stored under `unknownObject`, which serves
    // as the default for all devices.
    if (auto it = m_buffers.find({device, side}); it != m_buffers.end())
        return it->second;
    if (auto it = m_buffers.find({unknownObject, side}); it != m_buffers.end())
        return it->second;
    return {};
}

void SimAudio::addUnit(SimAudioEngine::Plan& plan, ObjectID id) const
{
    SimAudioEngine::Unit unit;
    std::vector<Stream> inputs, outputs;
    QStringList tapUids;
    if (const Aggregate* a = aggregate(id)) {
        inputs = a->inputStreams;
        outputs = a->outputStreams;
        tapUids = a->taps;
    } else if (const Device* d = const_cast<SimAudio*>(this)->device(id)) {
        (d->output ? outputs : inputs) = d->streams;
    }
    const BufferSetup in = bufferSetup(id, Side::input), out = bufferSetup(id, Side::output);
    auto channelsOf = [](const std::vector<Stream>& streams) {
        std::vector<std::uint32_t> channels;
        for (const Stream& s : streams)
            channels.push_back(s.format.channelsPerFrame);
        return channels;
    };
    const auto inputChannels = channelsOf(inputs);
    // Uses `plan.frames`, so the caller must set it before adding units.
    unit.input.build(inputChannels, plan.frames, in.layout, in.fault);
    unit.output.build(channelsOf(outputs), plan.frames, out.layout, out.fault);

    // Where each tap's stream starts among the input buffers.
    const std::size_t firstTap = inputs.size() - std::size_t(tapUids.size());
    // Counts buffers, not streams. For inputs of 2, 1 and 2 channels with the last one a tap, the
    // tap starts at buffer 3 when split and at buffer 2 when interleaved.
    std::size_t buffer = 0;
    for (std::size_t stream = 0; stream < inputs.size(); ++stream) {
        // Must match the channel count that `Side::build` uses, or the tap would point at the
        // wrong buffer under the `threeChannels` fault.
        const std::uint32_t channels = in.fault == BufferFault::threeChannels ? 3 : inputChannels[stream];
        if (stream >= firstTap) {
            SimAudioEngine::Unit::TapInput input;
            input.buffer = buffer;
            for (const Tap& t : m_taps) {
                if (t.uid != tapUids[int(stream - firstTap)])
                    continue;
                // Signals are copied into the plan, so the I/O thread does not touch the process
                // list. A tap bound to a device hears only processes that play to that device.
                for (const Process& p : m_processes)
                    if (p.playing && taps(t, p) &&
                        (t.description.deviceUID.isEmpty() || processOutputs(p).contains(t.description.deviceUID)))
                        input.sources.push_back(p.signal);
            }
            // Added even without sources, which makes the stream silent.
            unit.taps.push_back(std::move(input));
        }
        // Streams that are not taps move the position too, since their buffers come first.
        buffer += in.layout == Layout::split ? channels : 1;
    }
    // Fixed when the plan is built; a later change of the grant is heard only after the next plan.
    unit.silentTaps = !recordingGranted();
    for (const IOProc& p : m_procs)
        if (p.device == id && p.started)
            unit.blocks.push_back(p.block);
    plan.units.push_back(std::move(unit));
}

std::unique_ptr<SimAudioEngine::Plan> SimAudio::planFor(const QString& clock) const
{
    auto plan = std::make_unique<SimAudioEngine::Plan>();
    plan->frames = m_bufferFrames;
    plan->beforeBlocks = m_beforeBlocks;
    plan->afterBlocks = m_afterBlocks;
    // If the clock is an aggregate's own UID, no device matches: the plan keeps its default sample
    // rate and has no direct sound.
    for (const Device& d : m_devices)
        if (d.uid == clock) {
            if (!d.streams.empty())
                plan->sampleRate = d.streams.front().format.sampleRate;
            // Silenced processes are left out of the direct sound only. `addUnit` does not check
            // for silence, so a muting tap still records what it mutes.
            if (d.output)
                for (const Process& p : m_processes)
                    if (p.playing && processOutputs(p).contains(clock) && !silenced(p))
                        plan->direct.push_back(p.signal);
        }
    for (ObjectID id : deviceList())
        if (hasStarted(id) && clockOf(id) == clock)
            addUnit(*plan, id);
    return plan;
}

void SimAudio::replan()
{
    // The names are collected first because `engine` adds to `m_engines`, which should not change
    // while it is being walked. Engines without a started device are included, so that their old
    // blocks are dropped and they fall idle.
    std::set<QString> clocks;
    for (const auto& [clock, engine] : m_engines)
        clocks.insert(clock);
    for (const IOProc& p : m_procs)
        if (p.started)
            clocks.insert(clockOf(p.device));
    for (const QString& clock : clocks) {
        // A new engine gets its plan inside `engine`, so setting it here as well would build it
        // twice. `setPlan` waits for the I/O thread to park, so an I/O block must not call
        // anything that leads here.
        if (auto it = m_engines.find(clock); it != m_engines.end())
            it->second->setPlan(planFor(clock));
        else
            engine(clock);
    }
}

void SimAudio::dropEngines()
{
    m_engines.clear(); // each stops and joins its thread, then frees its plan here
}

// Driving the I/O.

void SimAudio::setDriving(Driving driving)
{
    // Kept for engines made later; the loop updates those that exist.
    m_driving = driving;
    for (auto& [clock, engine] : m_engines)
        engine->setDriving(driving);
}

void SimAudio::setBufferFrames(std::uint32_t frames)
{
    // At least one frame, because an empty cycle would produce no sound and have a period of zero.
    m_bufferFrames = std::max<std::uint32_t>(frames, 1);
    replan();
}

void SimAudio::setBuffers(ObjectID device, Side side, Layout layout, BufferFault fault)
{
    // Passing `unknownObject` as the device sets the default that `bufferSetup` falls back to.
    m_buffers[{device, side}] = {layout, fault};
    replan();
}

void SimAudio::setBlockWatch(void (*before)(), void (*after)())
{
    // The hooks travel in each plan and run on the I/O threads, just before and after the blocks
    // of each unit.
    m_beforeBlocks = before;
    m_afterBlocks = after;
    replan();
}

void SimAudio::runCycles(ObjectID device, int cycles)
{
    // The engine is made on demand, so cycles can run, and direct sound can be heard, on a device
    // with no started proc.
    const QString clock = clockOf(device);
    if (!clock.isEmpty())
        engine(clock).run(cycles);
}

void SimAudio::awaitCycles(ObjectID device, std::uint64_t count)
{
    const QString clock = clockOf(device);
    // The count runs from the creation of the engine, not from this call. Under manual driving,
    // another thread has to request the cycles or this does not return.
    if (!clock.isEmpty())
        engine(clock).awaitCycles(count);
}

std::uint64_t SimAudio::cycles(ObjectID device)
{
    const QString clock = clockOf(device);
    return clock.isEmpty() ? 0 : engine(clock).cycles();
}

std::vector<float> SimAudio::heard(ObjectID device)
{
    // Devices with the same clock share one engine, so an aggregate and its master return the same
    // sound, mixed from everything on that clock.
    const QString clock = clockOf(device);
    return clock.isEmpty() ? std::vector<float>() : engine(clock).heard();
}

void SimAudio::clearHeard(ObjectID device)
{
    // Likewise clears what was heard for every device on the clock.
    const QString clock = clockOf(device);
    if (!clock.isEmpty())
        engine(clock).clearHeard();
}

std::thread::id SimAudio::ioThread(ObjectID device)
{
    // Without a clock the result is a default id, which matches no running thread.
    const QString clock = clockOf(device);
    return clock.isEmpty() ? std::thread::id() : engine(clock).thread();
}

} // namespace plat
