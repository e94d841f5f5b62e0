#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The audio hardware, addressed as the Mac's audio HAL does: an object, and a property of it given
// by selector, scope and element (four-character codes keep their real values). Calls answer an
// OSStatus; 0 is success. Main thread only, except what an I/O block does on its device's thread.
namespace plat::AudioSystem {

using ObjectID = std::uint32_t;
inline constexpr ObjectID systemObject = 1;
inline constexpr ObjectID unknownObject = 0;

constexpr std::uint32_t fourCC(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

namespace Selector {
inline constexpr std::uint32_t defaultOutputDevice = fourCC("dOut");
inline constexpr std::uint32_t defaultInputDevice = fourCC("dIn ");
inline constexpr std::uint32_t devices = fourCC("dev#");
inline constexpr std::uint32_t processObjectList = fourCC("prs#");
inline constexpr std::uint32_t serviceRestarted = fourCC("srst");
inline constexpr std::uint32_t deviceUID = fourCC("uid ");
inline constexpr std::uint32_t name = fourCC("lnam");
inline constexpr std::uint32_t streams = fourCC("stm#");
inline constexpr std::uint32_t virtualFormat = fourCC("sfmt");
inline constexpr std::uint32_t deviceIsRunningSomewhere = fourCC("gone");
inline constexpr std::uint32_t deviceIsAlive = fourCC("livn");
inline constexpr std::uint32_t virtualMainVolume = fourCC("vmvc");
inline constexpr std::uint32_t mute = fourCC("mute");
inline constexpr std::uint32_t processDevices = fourCC("pdv#");
inline constexpr std::uint32_t processBundleID = fourCC("pbid");
inline constexpr std::uint32_t processPID = fourCC("ppid");
inline constexpr std::uint32_t processIsRunningInput = fourCC("piri");
inline constexpr std::uint32_t processIsRunningOutput = fourCC("piro");
inline constexpr std::uint32_t tapUID = fourCC("tuid");
inline constexpr std::uint32_t tapList = fourCC("tap#");
inline constexpr std::uint32_t wildcard = fourCC("****");
} // namespace Selector

namespace Scope {
inline constexpr std::uint32_t global = fourCC("glob");
inline constexpr std::uint32_t input = fourCC("inpt");
inline constexpr std::uint32_t output = fourCC("outp");
inline constexpr std::uint32_t wildcard = fourCC("****");
} // namespace Scope

inline constexpr std::uint32_t mainElement = 0;
inline constexpr std::uint32_t wildcardElement = 0xFFFFFFFF;

struct Address {
    std::uint32_t selector;
    std::uint32_t scope = Scope::global;
    std::uint32_t element = mainElement;

    bool operator==(const Address&) const = default;
    // Whether a listener registered for this address hears a change of `changed` (wildcards match
    // anything).
    bool covers(const Address& changed) const;
};

inline constexpr int noErr = 0;
inline constexpr int unknownPropertyError = fourCC("who?");
inline constexpr int badObjectError = fourCC("!obj");
inline constexpr int unsupportedOperationError = fourCC("unop");
inline constexpr int illegalOperationError = fourCC("nope");
inline constexpr int badPropertySizeError = fourCC("!siz");
inline constexpr int unspecifiedError = fourCC("what");
inline constexpr int badDeviceError = fourCC("!dev");
inline constexpr int notRunningError = fourCC("stop");

// A stream's format, laid out as the 40 bytes the HAL hands out.
struct StreamFormat {
    double sampleRate = 48000;
    std::uint32_t formatID = fourCC("lpcm");
    std::uint32_t formatFlags = 0;
    std::uint32_t bytesPerPacket = 0;
    std::uint32_t framesPerPacket = 1;
    std::uint32_t bytesPerFrame = 0;
    std::uint32_t channelsPerFrame = 2;
    std::uint32_t bitsPerChannel = 32;
    std::uint32_t reserved = 0;

    static constexpr std::uint32_t linearPCM = fourCC("lpcm");
    static constexpr std::uint32_t isFloat = 1u << 0;
    static constexpr std::uint32_t isSignedInteger = 1u << 2;
    static constexpr std::uint32_t isPacked = 1u << 3;
    static constexpr std::uint32_t isNonInterleaved = 1u << 5;

    // Packed 32-bit float linear PCM.
    static StreamFormat float32(std::uint32_t channels, double rate = 48000);
    // Packed 16-bit signed integer linear PCM.
    static StreamFormat int16(std::uint32_t channels, double rate = 48000);
};
static_assert(sizeof(StreamFormat) == 40);

// Reads. A plain value (identifiers, flags, numbers, a stream format) is copied into `data`, whose
// capacity in bytes is `size` on entry and the bytes written on return; an array is cut to what
// fits. A reference value (a string, an array of strings) is read with `getPropertyValue` instead:
// a null QVariant stands for a null reference. `getPropertyDataSize` answers both kinds (8 bytes for
// a reference).
int getPropertyDataSize(ObjectID object, const Address& address, std::uint32_t& size);
int getPropertyData(ObjectID object, const Address& address, std::uint32_t& size, void* data);
int getPropertyValue(ObjectID object, const Address& address, QVariant& value);

int getFloat(ObjectID object, const Address& address, float& value);
int setFloat(ObjectID object, const Address& address, float value);
int getUInt32(ObjectID object, const Address& address, std::uint32_t& value);
int setUInt32(ObjectID object, const Address& address, std::uint32_t value);
bool isSettable(ObjectID object, const Address& address);

// The system's default device for `scope`: the input device for `Scope::input`, the output device
// for any other scope. None when the read fails or names no device (object 0): callers show that as
// having no device.
std::optional<ObjectID> defaultDevice(std::uint32_t scope);

// Property listeners. A change is delivered on a later turn of the main thread, unless `context`
// (held weakly) is gone by then or the listener was removed first. A registration is identified by
// its handle alone: two registrations of equal blocks are two listeners, each removed by its own
// handle. The handle removes its listener when it goes.
using ListenerBlock = std::function<void(ObjectID object, const Address& address)>;

class Listener {
public:
    Listener() = default;
    ~Listener();
    Listener(Listener&& other) noexcept;
    Listener& operator=(Listener&& other) noexcept;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The registration's status; a refused registration is never active.
    int status() const { return m_status; }
    bool isActive() const { return m_token != 0; }
    // Unregisters this very listener; answers the HAL's status (an error once it is gone).
    int remove();

private:
    friend Listener addListener(ObjectID, const Address&, QObject*, ListenerBlock);
    ObjectID m_object = unknownObject;
    Address m_address{0};
    std::uint64_t m_token = 0;
    int m_status = noErr;
};

Listener addListener(ObjectID object, const Address& address, QObject* context, ListenerBlock block);

// Process taps. A description names the processes to tap (or, when exclusive, those not to tap),
// how their own playback is muted, and whether the tap follows them by bundle identifier as they
// come and go. Its UUID is made with it.
enum class MuteBehavior { unmuted = 0, muted = 1, mutedWhenTapped = 2 };

struct TapDescription {
    // The processes' audio as it goes to one stream of one device.
    static TapDescription ofProcesses(std::vector<ObjectID> processes, QString deviceUID, int stream);
    // The processes' audio mixed down to stereo, whatever device it goes to.
    static TapDescription stereoMixdown(std::vector<ObjectID> processes);

    QUuid uuid = QUuid::createUuid();
    QString name;
    std::vector<ObjectID> processes;
    QString deviceUID; // empty for a mixdown
    int stream = 0;
    bool isPrivate = false;
    bool exclusive = false;
    bool processRestore = false;
    QStringList bundleIDs;
    MuteBehavior muteBehavior = MuteBehavior::unmuted;
};

int createProcessTap(const TapDescription& description, ObjectID& tap);
int destroyProcessTap(ObjectID tap);

// Aggregate devices, from a description dictionary with the HAL's keys ("name", "uid", "private",
// "stacked", "master", "subdevices", "tapautostart", "taps").
int createAggregateDevice(const QVariantMap& description, ObjectID& device);
int destroyAggregateDevice(ObjectID device);

// I/O. A buffer holds `channels` interleaved channels of 32-bit samples in `byteSize` bytes. An
// I/O block is called on the device's real-time I/O thread, once per cycle, with the device's input
// and output buffers; it must neither allocate nor lock.
struct Buffer {
    std::uint32_t channels = 0;
    std::uint32_t byteSize = 0;
    void* data = nullptr;
};

using IOBlock = std::function<void(std::span<const Buffer> input, std::span<Buffer> output)>;
using IOProcID = std::uint64_t; // 0: none

int createIOProc(ObjectID device, IOBlock block, IOProcID& proc);
// Blocks until the proc is no longer running on the I/O thread; its block is released here.
int destroyIOProc(ObjectID device, IOProcID proc);
int start(ObjectID device, IOProcID proc);
int stop(ObjectID device, IOProcID proc);

} // namespace plat::AudioSystem
