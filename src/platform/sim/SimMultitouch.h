#pragma once

#include "platform/Multitouch.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plat {

// The simulated multitouch framework: whether it loads (and which functions it has), trackpad
// devices, and a frame thread of its own on which scripted contact frames reach the registered
// callbacks. Arranged from the main thread; the frame thread reads the callbacks under a small
// lock of its own.
class SimMultitouch {
public:
    enum class Function { createList, familyId, registerCallback, unregisterCallback, start, stop };

    struct DeviceSpec {
        std::int32_t familyId = 128; // a trackpad
        bool familyIdFails = false;
        int startStatus = 0; // non-zero: the device refuses to start
    };

    // One finger as a test places it; position normalised, y from the bottom edge.
    struct Contact {
        float x = 0.5f;
        float y = 0.5f;
        std::int32_t state = 4; // 3 or 4: touching
    };

    SimMultitouch() = default;
    ~SimMultitouch();
    SimMultitouch(const SimMultitouch&) = delete;
    SimMultitouch& operator=(const SimMultitouch&) = delete;

    // Arranging. The framework is opened once per process (until `reset`), so these apply to the
    // first load after them.
    void setFrameworkMissing(bool missing) { m_frameworkMissing = missing; }
    void setFunctionMissing(Function function, bool missing = true);
    // The device list cannot be created.
    void setListFails(bool fails) { m_listFails = fails; }
    Multitouch::DeviceRef addDevice();
    Multitouch::DeviceRef addDevice(DeviceSpec setup);

    // Delivers one frame of the device on the frame thread to each callback registered for it while
    // it runs, and returns once they have been called. `deliverRecords` takes raw contact records.
    void deliver(Multitouch::DeviceRef device, const std::vector<Contact>& contacts);
    void deliverRecords(Multitouch::DeviceRef device, std::vector<std::byte> records, int count);
    static std::vector<std::byte> records(const std::vector<Contact>& contacts);

    // Journal.
    int loads() const { return m_loads; }
    bool isRunning(Multitouch::DeviceRef device) const;
    int callbackCount(Multitouch::DeviceRef device) const;
    int startCount() const { return m_startCount; }
    // The thread the last frame was delivered on.
    std::thread::id frameThread() const;

    // Back to no framework loaded, no devices; stops the frame thread.
    void reset();

    // Used by the platform layer (main thread).
    const Multitouch::Functions* load();
    std::optional<std::vector<Multitouch::DeviceRef>> list() const;
    int familyId(Multitouch::DeviceRef device, std::int32_t* id) const;
    void registerCallback(Multitouch::DeviceRef device, Multitouch::FrameCallback callback);
    void unregisterCallback(Multitouch::DeviceRef device, Multitouch::FrameCallback callback);
    int start(Multitouch::DeviceRef device, int mode);
    void stop(Multitouch::DeviceRef device);

private:
    struct Device {
        DeviceSpec setup;
        bool running = false;
        std::vector<Multitouch::FrameCallback> callbacks;
    };
    struct Frame {
        Multitouch::DeviceRef device;
        std::vector<std::byte> records;
        int count;
        std::uint64_t number;
    };

    void runFrames();
    void stopThread();

    bool m_frameworkMissing = false;
    std::vector<Function> m_missing;
    bool m_listFails = false;
    bool m_loadAttempted = false;
    std::optional<Multitouch::Functions> m_loaded;
    int m_loads = 0;
    int m_startCount = 0;
    std::vector<Multitouch::DeviceRef> m_order; // devices in the order they were added

    // Shared with the frame thread.
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::map<Multitouch::DeviceRef, Device> m_devices;
    std::deque<Frame> m_queue;
    std::uint64_t m_submitted = 0;
    std::uint64_t m_finished = 0;
    bool m_quit = false;
    std::thread::id m_frameThread;
    std::thread m_thread;
};

} // namespace plat
