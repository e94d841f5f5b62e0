#pragma once

#include "platform/AudioSystem.h"
#include "platform/sim/SimAudioEngine.h"
#include "platform/sim/SimAudioSignal.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace plat {

class RunningApp;

// The simulated audio hardware. Objects: the system, hardware devices with their streams, process
// objects of simulated apps (each playing a signal), process taps and aggregate devices made by
// this client (or by another owner), and I/O procs driven by a real I/O thread per running clock
// (`SimAudioEngine`). Tests arrange devices and processes, inject faults per call and per
// property, restart the server, recycle identifiers, drive I/O cycles and read what was heard; a
// journal keeps the calls and reads the program made, and a registry what it created and still
// holds. A bare Mac has the built-in speakers (output) and microphone (input). Main thread only,
// except the I/O threads, which touch only their engine's plan.
class SimAudio {
public:
    using ObjectID = AudioSystem::ObjectID;
    using Signal = SimAudioSignal;
    using Driving = SimAudioEngine::Driving;
    using Layout = SimAudioEngine::Layout;
    using BufferFault = SimAudioEngine::BufferFault;

    struct Stream {
        ObjectID id = AudioSystem::unknownObject;
        AudioSystem::StreamFormat format;
    };

    // A hardware device. It has streams in its one direction; `add` gives an output one stereo
    // float stream and an input one mono float stream (`setStreams` changes them).
    struct Device {
        ObjectID id;
        QString uid;
        QString name;
        bool output = true;
        float volume = 0.5f;
        bool muted = false;
        bool volumeSettable = true; // a fixed output (HDMI, some interfaces) cannot be set
        std::vector<Stream> streams = {};
        bool alive = true; // 'livn': false while the device is going away
    };

    // A process object of a simulated app. With no `outputs` it plays to whatever the default
    // output is; it is heard only while `playing`. While `recording` it keeps its inputs running
    // (with no `inputs`, the default input).
    struct Process {
        ObjectID id = AudioSystem::unknownObject;
        qint64 pid = 0;
        QString bundleId;
        QStringList outputs; // device UIDs
        bool playing = true;
        bool recording = false;
        Signal signal;
        QStringList inputs; // device UIDs
    };

    enum class Owner { client, other };

    struct Tap {
        ObjectID id;
        QString uid;
        AudioSystem::TapDescription description;
        Owner owner;
        AudioSystem::StreamFormat format;
    };

    struct SubDevice {
        QString uid;
        int channelsIn = 0;
        int channelsOut = 0;
    };

    struct Aggregate {
        ObjectID id;
        QString uid;
        QString name;
        bool isPrivate = false;
        QString master;
        std::vector<SubDevice> subdevices;
        QStringList taps; // tap UIDs, in order
        bool tapAutostart = false;
        std::vector<Stream> inputStreams; // the sub-devices' inputs, then one per tap
        std::vector<Stream> outputStreams;
        Owner owner;
    };

    enum class Call {
        addListener,
        createProcessTap,
        destroyProcessTap,
        createAggregateDevice,
        destroyAggregateDevice,
        createIOProc,
        destroyIOProc,
        start,
        stop
    };
    struct CallRecord {
        Call call;
        ObjectID object;
        int status;
    };

    // How one property misbehaves: absent ('who?'), reads refused ('nope'), writes refused, a null
    // reference, a reference of the wrong type, a data size of 0, a data size that is no multiple
    // of 4, a list that loses its last element between the size and the data read, or a property
    // that says it can be set but whose writes the hardware refuses ('nope').
    enum class PropertyFault {
        none,
        absent,
        refused,
        unsettable,
        nullValue,
        wrongType,
        zeroSize,
        oddSize,
        shrinks,
        writeRefused
    };

    struct Read {
        ObjectID object;
        std::uint32_t selector;
        bool data; // false: the size was asked
    };

    struct ClientObject {
        enum class Kind { tap, aggregate, ioProc };
        Kind kind;
        ObjectID id; // the tap, the aggregate, or the device of the proc
        QString uid; // empty for a proc
    };

    enum class RestartNotice { delivered, lost };
    enum class Side { input, output };

    SimAudio();
    ~SimAudio();
    SimAudio(const SimAudio&) = delete;
    SimAudio& operator=(const SimAudio&) = delete;

    // Hardware.
    ObjectID add(Device device);
    Device* device(ObjectID id);
    const std::vector<Device>& devices() const { return m_devices; }
    void setStreams(ObjectID device, const std::vector<AudioSystem::StreamFormat>& formats);
    void setDefaultOutput(ObjectID id);
    void setDefaultInput(ObjectID id);
    // The device reports itself alive or not ('livn'); the device list is announced as changed.
    void setAlive(ObjectID id, bool alive);
    ObjectID defaultOutput() const { return m_defaultOutput; }
    ObjectID defaultInput() const { return m_defaultInput; }

    // Processes. `play` gives a running app a process object that plays `signal` to the default
    // output; it goes when the app terminates.
    ObjectID play(const RunningApp& app, Signal signal = Signal::constant(1));
    ObjectID addProcess(Process process);
    const Process* process(ObjectID id) const;
    const std::vector<Process>& processes() const { return m_processes; }
    void setPlaying(ObjectID process, bool playing);
    void setRecording(ObjectID process, bool recording);
    void setOutputs(ObjectID process, const QStringList& uids);
    void setSignal(ObjectID process, Signal signal);
    void removeProcess(ObjectID process);
    void appTerminated(qint64 pid);

    // Faults. A property fault applies to one object, or to every object with `unknownObject`.
    // `failNext` makes the next such call answer `status`; a status of 0 makes a creation succeed
    // without an object. `beforeNext` runs a hook when the next such call begins.
    void setFault(ObjectID object, std::uint32_t selector, PropertyFault fault);
    void failNext(Call call, int status);
    void beforeNext(Call call, std::function<void()> hook);
    // Without the System Audio Recording grant a device that reads taps refuses to start; silent
    // taps start instead and hear nothing.
    void setUngrantedTapsSilent(bool silent) { m_ungrantedSilent = silent; }
    // Taps made from now on have this stream format (none: the tapped device's, or stereo float).
    void setTapFormat(std::optional<AudioSystem::StreamFormat> format) { m_tapFormat = format; }
    // The audio server restarts: every tap, aggregate device and I/O proc is gone, every other
    // object gets a new identifier, listeners of other objects than the system are dropped, and
    // 'srst' reaches the system's listeners unless the notice is lost.
    void restartServer(RestartNotice notice = RestartNotice::delivered);
    // The object `id` vanishes behind the client's back and the identifier is reused at once for
    // another owner's object of the same kind (a device, a tap).
    void takeOver(ObjectID id);

    // I/O. Buffers are `bufferFrames` frames; their layout and faults are set per device and side
    // (`unknownObject`: every device without its own).
    void setDriving(Driving driving);
    Driving driving() const { return m_driving; }
    void setBufferFrames(std::uint32_t frames);
    void setBuffers(ObjectID device, Side side, Layout layout, BufferFault fault = BufferFault::none);
    // Runs cycles of the device's clock (an aggregate runs on its main sub-device's) and returns
    // when they are done.
    void runCycles(ObjectID device, int cycles);
    // Free running: returns once the device's clock has run `count` cycles in all.
    void awaitCycles(ObjectID device, std::uint64_t count);
    std::uint64_t cycles(ObjectID device);
    // What the device's clock played, interleaved left and right, since the last `clearHeard`.
    std::vector<float> heard(ObjectID device);
    void clearHeard(ObjectID device);
    std::thread::id ioThread(ObjectID device);
    bool isRunning(ObjectID device) const;
    // Called on the I/O thread right before and after the blocks of each cycle (tests count what
    // the blocks do there).
    void setBlockWatch(void (*before)(), void (*after)());

    // Journal and registry.
    const std::vector<CallRecord>& calls() const { return m_calls; }
    int callCount(Call call, ObjectID object = AudioSystem::unknownObject) const;
    const std::vector<Read>& reads() const { return m_reads; }
    void clearJournal();
    std::vector<ClientObject> clientObjects() const;
    const Tap* tap(ObjectID id) const;
    const Aggregate* aggregate(ObjectID id) const;
    bool exists(ObjectID id) const;
    int listenerCount() const { return int(m_listeners.size()); }

    void reset();

    // Used by the platform layer.
    int getPropertyDataSize(ObjectID object, const AudioSystem::Address& address, std::uint32_t& size);
    int getPropertyData(ObjectID object, const AudioSystem::Address& address, std::uint32_t& size, void* data);
    int getPropertyValue(ObjectID object, const AudioSystem::Address& address, QVariant& value);
    int setUInt32(ObjectID object, const AudioSystem::Address& address, std::uint32_t value);
    int setFloat(ObjectID object, const AudioSystem::Address& address, float value);
    bool isSettable(ObjectID object, const AudioSystem::Address& address) const;
    int addListener(ObjectID object, const AudioSystem::Address& address, QObject* context,
                    AudioSystem::ListenerBlock block, std::uint64_t& token);
    int removeListener(std::uint64_t token);
    int createProcessTap(const AudioSystem::TapDescription& description, ObjectID& tap);
    int destroyProcessTap(ObjectID tap);
    int createAggregateDevice(const QVariantMap& description, ObjectID& device);
    int destroyAggregateDevice(ObjectID device);
    int createIOProc(ObjectID device, AudioSystem::IOBlock block, AudioSystem::IOProcID& proc);
    int destroyIOProc(ObjectID device, AudioSystem::IOProcID proc);
    int start(ObjectID device, AudioSystem::IOProcID proc);
    int stop(ObjectID device, AudioSystem::IOProcID proc);

private:
    enum class Kind { none, system, device, aggregate, stream, process, tap };
    struct Registration {
        std::uint64_t token;
        ObjectID object;
        AudioSystem::Address address;
        std::shared_ptr<const AudioSystem::ListenerBlock> block;
        QPointer<QObject> context; // held weakly
        bool guarded;              // null when registered without a context
    };
    struct IOProc {
        AudioSystem::IOProcID id;
        ObjectID device;
        std::shared_ptr<const AudioSystem::IOBlock> block;
        bool started = false;
    };
    struct BufferSetup {
        Layout layout = Layout::interleaved;
        BufferFault fault = BufferFault::none;
    };

    // Objects.
    Kind kindOf(ObjectID id) const;
    ObjectID nextId() { return m_next++; }
    Aggregate* findAggregate(ObjectID id);
    Tap* findTap(ObjectID id);
    Process* findProcess(ObjectID id);
    const Stream* findStream(ObjectID id) const;
    std::vector<ObjectID> deviceList() const;
    std::vector<ObjectID> streamsOf(ObjectID device, std::uint32_t scope) const;
    QStringList processOutputs(const Process& process) const;
    QStringList processInputs(const Process& process) const;
    // Running for a client of this process, or (an input) recorded from by some process.
    bool runsSomewhere(ObjectID device) const;
    QString uidOf(ObjectID device) const;
    ObjectID idOf(const QString& uid) const;
    PropertyFault faultFor(ObjectID object, std::uint32_t selector) const;
    // What every read does first: journals it and answers the error that ends it, if any.
    enum class ReadKind { size, data };
    int beginRead(ObjectID object, const AudioSystem::Address& address, ReadKind kind, PropertyFault& fault);
    int answerCall(Call call, ObjectID object, bool& zeroResult);
    void record(Call call, ObjectID object, int status) { m_calls.push_back({call, object, status}); }

    // Properties: the plain and reference values an object has.
    std::optional<std::vector<ObjectID>> listValue(ObjectID object, const AudioSystem::Address& address) const;
    std::optional<std::vector<std::byte>> plainValue(ObjectID object, const AudioSystem::Address& address) const;
    std::optional<QVariant> referenceValue(ObjectID object, const AudioSystem::Address& address) const;

    // Listeners.
    void changed(ObjectID object, const AudioSystem::Address& address);
    void deliver(std::uint64_t token, ObjectID object, const AudioSystem::Address& address);

    // Taps and I/O.
    bool taps(const Tap& tap, const Process& process) const;
    bool runs(const Aggregate& aggregate) const;
    bool silenced(const Process& process) const;
    bool hasStarted(ObjectID device) const;
    QString clockOf(ObjectID device) const;
    SimAudioEngine& engine(const QString& clock);
    std::unique_ptr<SimAudioEngine::Plan> planFor(const QString& clock) const;
    void addUnit(SimAudioEngine::Plan& plan, ObjectID device) const;
    BufferSetup bufferSetup(ObjectID device, Side side) const;
    void replan();
    void dropEngines();
    void removeAggregate(ObjectID id);
    void removeTap(ObjectID id);

    std::vector<Device> m_devices;
    std::vector<Process> m_processes;
    std::vector<Tap> m_taps;
    std::vector<Aggregate> m_aggregates;
    std::vector<IOProc> m_procs;
    std::vector<Registration> m_listeners;
    ObjectID m_defaultOutput = 0;
    ObjectID m_defaultInput = 0;
    ObjectID m_next = 40;
    int m_otherOwned = 0;

    std::map<std::pair<ObjectID, std::uint32_t>, PropertyFault> m_faults;
    std::map<Call, std::deque<int>> m_failures;
    std::map<Call, std::deque<std::function<void()>>> m_hooks;
    bool m_ungrantedSilent = false;
    std::optional<AudioSystem::StreamFormat> m_tapFormat;

    Driving m_driving = Driving::manual;
    std::uint32_t m_bufferFrames = 512;
    std::map<std::pair<ObjectID, Side>, BufferSetup> m_buffers;
    std::map<QString, std::unique_ptr<SimAudioEngine>> m_engines; // by the clock device's UID
    void (*m_beforeBlocks)() = nullptr;
    void (*m_afterBlocks)() = nullptr;

    std::vector<CallRecord> m_calls;
    std::vector<Read> m_reads;
};

} // namespace plat
