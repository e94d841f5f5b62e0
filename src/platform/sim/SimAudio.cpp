/*
 * Keeps the object lists of the simulated audio system and tells listeners when they change. A
 * setter edits its list, then calls changed, which posts a notice for each matching listener;
 * setters that alter what is played where finish with replan. Object identifiers come from one
 * counter and a restart replaces them, while UIDs stay with their devices, so links that must last
 * are kept as UIDs and resolved by uidOf and idOf. Creation calls can be made to fail through
 * queues that answerCall consumes.
 */
#include "platform/sim/SimAudio.h"

#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"

#include <QPointer>

#include <algorithm>

namespace plat {

namespace {

using namespace AudioSystem;

// Listener tokens are never reused in a process, so a stale handle never removes a newer listener.
std::uint64_t nextToken = 1;

// The stream has no identifier yet; add assigns it.
std::vector<SimAudio::Stream> defaultStreams(bool output)
{
    return {{unknownObject, StreamFormat::float32(output ? 2 : 1)}};
}

} // namespace

SimAudio::SimAudio() = default;

SimAudio::~SimAudio()
{
    // The engines go first, while the other members still exist.
    dropEngines();
}

// Hardware.

SimAudio::ObjectID SimAudio::add(Device device)
{
    // Overwrites whatever identifier the caller put in. The device takes its number before its
    // streams, so the first device after a reset is 40 and its stream 41.
    device.id = nextId();
    if (device.streams.empty())
        device.streams = defaultStreams(device.output);
    for (Stream& stream : device.streams)
        stream.id = nextId();
    m_devices.push_back(device);
    changed(systemObject, {Selector::devices});
    return device.id;
}

// The pointer leads into m_devices, so a later add or reset invalidates it.
SimAudio::Device* SimAudio::device(ObjectID id)
{
    for (Device& d : m_devices)
        if (d.id == id)
            return &d;
    return nullptr;
}

void SimAudio::setStreams(ObjectID id, const std::vector<StreamFormat>& formats)
{
    Device* d = device(id);
    if (!d)
        return;
    // Every stream gets a new identifier, even when its format stays the same, so identifiers read
    // earlier no longer name a stream. Unlike add, an empty list is kept and leaves the device
    // without streams.
    d->streams.clear();
    for (const StreamFormat& format : formats)
        d->streams.push_back({nextId(), format});
    changed(id, {Selector::streams, d->output ? Scope::output : Scope::input});
    replan();
}

void SimAudio::setDefaultOutput(ObjectID id)
{
    if (m_defaultOutput == id)
        return;
    // The identifier is not checked. One that names no device or aggregate has no UID, and
    // processes that follow the default then have no output.
    m_defaultOutput = id;
    changed(systemObject, {Selector::defaultOutputDevice});
    replan(); // processes that follow the default move with it
}

void SimAudio::setAlive(ObjectID id, bool alive)
{
    Device* d = device(id);
    if (!d || d->alive == alive)
        return;
    // The device keeps its place in m_devices and its identifier; only the flag and the two
    // notices tell the difference.
    d->alive = alive;
    changed(id, {Selector::deviceIsAlive});
    changed(systemObject, {Selector::devices});
}

void SimAudio::setDefaultInput(ObjectID id)
{
    if (m_defaultInput == id)
        return;
    // Processes without inputs of their own follow at once, because processInputs looks up the
    // default on every call.
    m_defaultInput = id;
    changed(systemObject, {Selector::defaultInputDevice});
}

// Searches devices and aggregates only; the result is empty for any other object, including a tap,
// although taps have UIDs too.
QString SimAudio::uidOf(ObjectID id) const
{
    for (const Device& d : m_devices)
        if (d.id == id)
            return d.uid;
    for (const Aggregate& a : m_aggregates)
        if (a.id == id)
            return a.uid;
    return {};
}

SimAudio::ObjectID SimAudio::idOf(const QString& uid) const
{
    for (const Device& d : m_devices)
        if (d.uid == uid)
            return d.id;
    for (const Aggregate& a : m_aggregates)
        if (a.uid == uid)
            return a.id;
    return unknownObject;
}

// Processes.

SimAudio::ObjectID SimAudio::play(const RunningApp& app, Signal signal)
{
    // Outputs stay empty, so the process follows the default output. The pid is what appTerminated
    // later matches.
    Process process;
    process.pid = app.pid();
    process.bundleId = app.bundleIdentifier();
    process.signal = signal;
    return addProcess(process);
}

SimAudio::ObjectID SimAudio::addProcess(Process process)
{
    // Replaces any identifier the caller set, so only the returned one is valid.
    process.id = nextId();
    m_processes.push_back(process);
    changed(systemObject, {Selector::processObjectList});
    replan();
    return process.id;
}

SimAudio::Process* SimAudio::findProcess(ObjectID id)
{
    for (Process& p : m_processes)
        if (p.id == id)
            return &p;
    return nullptr;
}

const SimAudio::Process* SimAudio::process(ObjectID id) const
{
    // Shares the search with findProcess; the cast is harmless because the search changes nothing
    // and the result is const again.
    return const_cast<SimAudio*>(this)->findProcess(id);
}

void SimAudio::setPlaying(ObjectID id, bool playing)
{
    Process* p = findProcess(id);
    if (!p || p->playing == playing)
        return;
    p->playing = playing;
    changed(id, {Selector::processIsRunningOutput});
    changed(id, {Selector::processDevices, Scope::output});
    replan();
}

void SimAudio::setRecording(ObjectID id, bool recording)
{
    Process* p = findProcess(id);
    if (!p || p->recording == recording)
        return;
    p->recording = recording;
    changed(id, {Selector::processIsRunningInput});
    // The flag is already set or cleared here, so a listener that reads the property gets the new
    // state. The notice says only that something may have changed: an input stays in use while
    // another process records from it. UIDs that name no present device are skipped.
    for (const QString& uid : processInputs(*p))
        if (const ObjectID input = idOf(uid))
            changed(input, {Selector::deviceIsRunningSomewhere});
}

void SimAudio::setOutputs(ObjectID id, const QStringList& uids)
{
    Process* p = findProcess(id);
    if (!p)
        return;
    // An empty list makes the process follow the default output again.
    p->outputs = uids;
    changed(id, {Selector::processDevices, Scope::output});
    replan();
}

void SimAudio::setSignal(ObjectID id, Signal signal)
{
    if (Process* p = findProcess(id)) {
        p->signal = signal;
        // A signal is no property that listeners can watch here, so there is a new plan but no
        // notice.
        replan();
    }
}

void SimAudio::removeProcess(ObjectID id)
{
    if (std::erase_if(m_processes, [&](const Process& p) { return p.id == id; }) == 0)
        return;
    changed(systemObject, {Selector::processObjectList});
    replan();
}

void SimAudio::appTerminated(qint64 pid)
{
    // One application may own several process objects. All of them go together, with a single
    // notice for the list.
    if (std::erase_if(m_processes, [&](const Process& p) { return p.pid == pid; }) == 0)
        return;
    changed(systemObject, {Selector::processObjectList});
    replan();
}

QStringList SimAudio::processOutputs(const Process& process) const
{
    // Explicit outputs win and may name devices that do not exist. Otherwise the answer is worked
    // out on each call: after a reset it is BuiltInSpeakerDevice, and after setDefaultOutput the
    // UID of the new device, without any change to the process.
    if (!process.outputs.isEmpty())
        return process.outputs;
    const QString uid = uidOf(m_defaultOutput);
    return uid.isEmpty() ? QStringList() : QStringList{uid};
}

QStringList SimAudio::processInputs(const Process& process) const
{
    if (!process.inputs.isEmpty())
        return process.inputs;
    const QString uid = uidOf(m_defaultInput);
    return uid.isEmpty() ? QStringList() : QStringList{uid};
}

bool SimAudio::runsSomewhere(ObjectID device) const
{
    // A client's running I/O is enough by itself. Otherwise a recording process counts if the
    // device is among its inputs, which includes the default input for a process that names none.
    if (isRunning(device))
        return true;
    const QString uid = uidOf(device);
    return std::any_of(m_processes.begin(), m_processes.end(),
                       [&](const Process& p) { return p.recording && processInputs(p).contains(uid); });
}

// Faults.

void SimAudio::setFault(ObjectID object, std::uint32_t selector, PropertyFault fault)
{
    // Faults equal to none are not stored. Clearing the fault of one object therefore uncovers a
    // fault set for all objects rather than shielding the object from it.
    if (fault == PropertyFault::none)
        m_faults.erase({object, selector});
    else
        m_faults[{object, selector}] = fault;
}

SimAudio::PropertyFault SimAudio::faultFor(ObjectID object, std::uint32_t selector) const
{
    // The object's own entry wins over the one for all objects. With zeroSize set for object 40
    // and refused for unknownObject, 40 answers zeroSize and 41 answers refused.
    if (auto it = m_faults.find({object, selector}); it != m_faults.end())
        return it->second;
    if (auto it = m_faults.find({unknownObject, selector}); it != m_faults.end())
        return it->second;
    return PropertyFault::none;
}

void SimAudio::failNext(Call call, int status)
{
    // Statuses queue up per kind of call and each is used once, in the order they were added.
    m_failures[call].push_back(status);
}

void SimAudio::beforeNext(Call call, std::function<void()> hook)
{
    m_hooks[call].push_back(std::move(hook));
}

// Runs at the start of a call: at most one hook, then at most one queued status. With 5 and then 0
// queued, the first call gets 5, the second gets noErr with zeroResult set, and the third is an
// ordinary success. Callers must check their object after this returns, since the hook may have
// removed it.
int SimAudio::answerCall(Call call, ObjectID object, bool& zeroResult)
{
    Q_UNUSED(object);
    zeroResult = false;
    if (auto& hooks = m_hooks[call]; !hooks.empty()) {
        auto hook = std::move(hooks.front());
        // Taken off the queue before it runs, so a hook that queues another one arranges it for
        // the next call.
        hooks.pop_front();
        hook();
    }
    // Read after the hook, so a status the hook queues applies to this same call.
    auto& failures = m_failures[call];
    if (failures.empty())
        return noErr;
    const int status = failures.front();
    failures.pop_front();
    zeroResult = status == noErr;
    return status;
}

// Server restart and recycled identifiers.

void SimAudio::restartServer(RestartNotice notice)
{
    // Engines stop being used before the procs and aggregates they serve are cleared.
    dropEngines();
    m_taps.clear();
    m_aggregates.clear();
    m_procs.clear();
    std::erase_if(m_listeners, [](const Registration& r) { return r.object != systemObject; });
    // The old identifiers are about to lose their meaning, so settings tied to them go, those of
    // the system object included. Entries for unknownObject apply to every object and stay.
    std::erase_if(m_faults, [](const auto& entry) { return entry.first.first != unknownObject; });
    std::erase_if(m_buffers, [](const auto& entry) { return entry.first.first != unknownObject; });
    // The defaults are remembered by UID before the loop renumbers the devices. Right after a
    // reset, speakers 40 and microphone 42 become 44 and 46, with streams 45 and 47, and the
    // defaults follow. An aggregate that was the default is already gone and has no UID to
    // remember.
    const QString output = uidOf(m_defaultOutput), input = uidOf(m_defaultInput);
    for (Device& d : m_devices) {
        d.id = nextId();
        for (Stream& stream : d.streams)
            stream.id = nextId();
    }
    for (Process& p : m_processes)
        p.id = nextId();
    m_defaultOutput = idOf(output);
    m_defaultInput = idOf(input);
    if (notice == RestartNotice::delivered)
        changed(systemObject, {Selector::serviceRestarted});
}

void SimAudio::takeOver(ObjectID id)
{
    const QString owner = QStringLiteral("com.example.Recorder.%1").arg(++m_otherOwned);
    // The kind has to be read before the removal, while the identifier still names the old object.
    switch (kindOf(id)) {
    case Kind::aggregate: {
        // The old entry must go before the new one is added under the same identifier, because
        // lookups return the first match. To the client the identifier still exists; the UID and
        // the owner differ.
        removeAggregate(id);
        Aggregate other;
        other.id = id;
        other.uid = owner;
        other.name = QStringLiteral("Recorder");
        other.owner = Owner::other;
        m_aggregates.push_back(other);
        changed(systemObject, {Selector::devices});
        break;
    }
    case Kind::tap: {
        removeTap(id);
        // The tap gets a fresh UID, and the numbered owner text becomes its name; for an aggregate
        // that text is the UID.
        Tap other{id, uuidString(), TapDescription::stereoMixdown({}), Owner::other, StreamFormat::float32(2)};
        other.description.name = owner;
        m_taps.push_back(other);
        break;
    }
    default:
        break;
    }
    replan();
}

// Journal and registry.

int SimAudio::callCount(Call call, ObjectID object) const
{
    // unknownObject counts the calls on every object, so calls recorded against unknownObject
    // itself cannot be counted apart.
    return int(std::count_if(m_calls.begin(), m_calls.end(), [&](const CallRecord& r) {
        return r.call == call && (object == unknownObject || r.object == object);
    }));
}

void SimAudio::clearJournal()
{
    m_calls.clear();
    m_reads.clear();
}

std::vector<SimAudio::ClientObject> SimAudio::clientObjects() const
{
    std::vector<ClientObject> objects;
    for (const Tap& t : m_taps)
        if (t.owner == Owner::client)
            objects.push_back({ClientObject::Kind::tap, t.id, t.uid});
    for (const Aggregate& a : m_aggregates)
        if (a.owner == Owner::client)
            objects.push_back({ClientObject::Kind::aggregate, a.id, a.uid});
    // Procs carry no owner, so all of them count as the client's. They are listed by their device.
    for (const IOProc& p : m_procs)
        objects.push_back({ClientObject::Kind::ioProc, p.device, {}});
    return objects;
}

const SimAudio::Tap* SimAudio::tap(ObjectID id) const
{
    return const_cast<SimAudio*>(this)->findTap(id);
}

const SimAudio::Aggregate* SimAudio::aggregate(ObjectID id) const
{
    return const_cast<SimAudio*>(this)->findAggregate(id);
}

bool SimAudio::exists(ObjectID id) const
{
    return kindOf(id) != Kind::none;
}

SimAudio::Tap* SimAudio::findTap(ObjectID id)
{
    for (Tap& t : m_taps)
        if (t.id == id)
            return &t;
    return nullptr;
}

SimAudio::Aggregate* SimAudio::findAggregate(ObjectID id)
{
    for (Aggregate& a : m_aggregates)
        if (a.id == id)
            return &a;
    return nullptr;
}

// The pointer leads into a device's or aggregate's own stream list, so replacing that list
// invalidates it.
const SimAudio::Stream* SimAudio::findStream(ObjectID id) const
{
    for (const Device& d : m_devices)
        for (const Stream& s : d.streams)
            if (s.id == id)
                return &s;
    for (const Aggregate& a : m_aggregates) {
        for (const Stream& s : a.inputStreams)
            if (s.id == id)
                return &s;
        for (const Stream& s : a.outputStreams)
            if (s.id == id)
                return &s;
    }
    return nullptr;
}

SimAudio::Kind SimAudio::kindOf(ObjectID id) const
{
    if (id == unknownObject)
        return Kind::none;
    if (id == systemObject)
        return Kind::system;
    if (std::any_of(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.id == id; }))
        return Kind::device;
    if (std::any_of(m_aggregates.begin(), m_aggregates.end(), [&](const Aggregate& a) { return a.id == id; }))
        return Kind::aggregate;
    if (std::any_of(m_processes.begin(), m_processes.end(), [&](const Process& p) { return p.id == id; }))
        return Kind::process;
    if (std::any_of(m_taps.begin(), m_taps.end(), [&](const Tap& t) { return t.id == id; }))
        return Kind::tap;
    if (findStream(id))
        return Kind::stream;
    return Kind::none;
}

void SimAudio::reset()
{
    dropEngines();
    m_devices.clear();
    m_processes.clear();
    m_taps.clear();
    m_aggregates.clear();
    m_procs.clear();
    // With the listeners gone, the two add calls below post nothing, and notices already posted
    // find no registration when they arrive.
    m_listeners.clear();
    // Restarting the counter gives the same identifiers after every reset: speakers 40 with stream
    // 41, microphone 42 with stream 43.
    m_next = 40;
    m_otherOwned = 0;
    m_faults.clear();
    m_failures.clear();
    m_hooks.clear();
    m_ungrantedSilent = false;
    m_tapFormat.reset();
    m_driving = Driving::manual;
    m_bufferFrames = 512;
    m_buffers.clear();
    m_beforeBlocks = m_afterBlocks = nullptr;
    // The 0 is only a placeholder that add replaces. Assigning the member directly skips the
    // notice and the replan of setDefaultOutput.
    m_defaultOutput = add({0, QStringLiteral("BuiltInSpeakerDevice"), QStringLiteral("MacBook Pro Speakers"), true});
    m_defaultInput =
        add({0, QStringLiteral("BuiltInMicrophoneDevice"), QStringLiteral("MacBook Pro Microphone"), false});
    m_calls.clear();
    m_reads.clear();
}

// Listeners.

int SimAudio::addListener(ObjectID object, const Address& address, QObject* context, ListenerBlock block,
                          std::uint64_t& token)
{
    token = 0;
    bool zero = false;
    // A queued failure comes first, then a missing object, then an empty block; the first error
    // found is the one returned and recorded.
    int status = answerCall(Call::addListener, object, zero);
    if (status == noErr && kindOf(object) == Kind::none)
        status = badObjectError;
    if (status == noErr && !block)
        status = illegalOperationError;
    // With a queued status of 0 the call reports success, yet nothing is registered and the token
    // stays 0.
    if (status == noErr && !zero) {
        token = nextToken++;
        // The last field remembers that a context was given. Without it, a destroyed context and
        // no context at all would both look like a null pointer.
        m_listeners.push_back({token, object, address, std::make_shared<const ListenerBlock>(std::move(block)), context,
                               context != nullptr});
    }
    record(Call::addListener, object, status);
    return status;
}

int SimAudio::removeListener(std::uint64_t token)
{
    // Tokens start at 1, so the 0 left by a failed registration removes nothing and gives the
    // error. This call is not journaled and takes no queued failure.
    const auto removed = std::erase_if(m_listeners, [&](const Registration& r) { return r.token == token; });
    return removed ? noErr : illegalOperationError;
}

void SimAudio::changed(ObjectID object, const Address& address)
{
    for (const Registration& r : m_listeners) {
        if (r.object != object || !r.address.covers(address))
            continue;
        // A listener whose context has been destroyed is skipped but stays registered until its
        // token is removed.
        if (r.guarded && !r.context)
            continue;
        // Only the token travels with the notice, because the registration may move or vanish
        // before delivery. deliver looks it up again, so a listener removed in the meantime is not
        // called.
        const std::uint64_t token = r.token;
        post(r.guarded ? r.context.data() : nullptr,
             [token, object, address] { Sim::instance().audio().deliver(token, object, address); });
    }
}

void SimAudio::deliver(std::uint64_t token, ObjectID object, const Address& address)
{
    for (const Registration& r : m_listeners)
        if (r.token == token) {
            const auto block = r.block; // the listener may remove itself while it runs
            (*block)(object, address);
            // Must leave the loop here: the block may have added or removed listeners, which
            // invalidates the iteration.
            return;
        }
}

} // namespace plat
