/*
 * Stands in for a multitouch framework with a table of plain functions that forward to one
 * simulated object. `load` builds the table once; its functions then list, start and stop devices
 * and register callbacks. A delivered frame is numbered and queued for a separate thread, which
 * calls the device's callbacks while the delivering thread blocks until that number is finished.
 * `m_lock` guards the devices, queue, counters and quit flag shared by the two threads.
 */
#include "platform/sim/SimMultitouch.h"

#include "platform/Sim.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

using Multitouch::DeviceRef;

// References are never reused in a process, so a stale one never names a newer device.
DeviceRef nextReference = 0x1000;

// The framework's function pointers carry no object, so the free functions below find theirs
// through the `Sim` instance.
SimMultitouch& sim()
{
    return Sim::instance().multitouch();
}

std::optional<std::vector<DeviceRef>> createList()
{
    return sim().list();
}

int familyId(DeviceRef device, std::int32_t* id)
{
    return sim().familyId(device, id);
}

void registerCallback(DeviceRef device, Multitouch::FrameCallback callback)
{
    sim().registerCallback(device, callback);
}

void unregisterCallback(DeviceRef device, Multitouch::FrameCallback callback)
{
    sim().unregisterCallback(device, callback);
}

int start(DeviceRef device, int mode)
{
    return sim().start(device, mode);
}

void stop(DeviceRef device)
{
    sim().stop(device);
}

constexpr int deviceNotFound = -536870160; // the I/O kit's "no such device"

} // namespace

SimMultitouch::~SimMultitouch()
{
    stopThread();
}

void SimMultitouch::setFunctionMissing(Function function, bool missing)
{
    // Erasing first keeps a function listed at most once, however often it is marked missing.
    std::erase(m_missing, function);
    if (missing)
        m_missing.push_back(function);
}

DeviceRef SimMultitouch::addDevice()
{
    return addDevice(DeviceSpec{});
}

DeviceRef SimMultitouch::addDevice(DeviceSpec setup)
{
    const DeviceRef reference = nextReference++;
    std::lock_guard lock(m_lock);
    m_devices[reference].setup = setup;
    m_order.push_back(reference);
    return reference;
}

std::vector<std::byte> SimMultitouch::records(const std::vector<Contact>& contacts)
{
    // Bytes outside the three fields written below stay zero. Record i starts at i *
    // `Record::size`, and `memcpy` avoids any alignment demand on the field offsets.
    std::vector<std::byte> bytes(contacts.size() * Multitouch::Record::size, std::byte{0});
    for (size_t i = 0; i < contacts.size(); ++i) {
        std::byte* record = bytes.data() + i * Multitouch::Record::size;
        std::memcpy(record + Multitouch::Record::stateOffset, &contacts[i].state, sizeof(std::int32_t));
        std::memcpy(record + Multitouch::Record::xOffset, &contacts[i].x, sizeof(float));
        std::memcpy(record + Multitouch::Record::yOffset, &contacts[i].y, sizeof(float));
    }
    return bytes;
}

void SimMultitouch::deliver(DeviceRef device, const std::vector<Contact>& contacts)
{
    deliverRecords(device, records(contacts), int(contacts.size()));
}

// Must not be called from a frame callback: the frame thread would wait for a frame that only it
// can finish.
void SimMultitouch::deliverRecords(DeviceRef device, std::vector<std::byte> bytes, int count)
{
    std::unique_lock lock(m_lock);
    // The thread starts with the first frame, and again with the first one after a `reset` has
    // joined it. `m_quit` must be false before it runs, or it would return at once.
    if (!m_thread.joinable()) {
        m_quit = false;
        m_thread = std::thread([this] { runFrames(); });
    }
    const std::uint64_t number = ++m_submitted;
    m_queue.push_back({device, std::move(bytes), count, number});
    m_wake.notify_one();
    // Frames finish in queue order, so comparing with >= is enough: a caller waiting for frame 1
    // may wake when `m_finished` is already 2.
    m_done.wait(lock, [&] { return m_finished >= number; });
}

void SimMultitouch::runFrames()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        // The condition is tested before sleeping, so a frame queued before the thread got here is
        // not missed.
        m_wake.wait(lock, [&] { return m_quit || !m_queue.empty(); });
        // Quitting comes before the queue, so frames still waiting are dropped.
        if (m_quit)
            return;
        Frame frame = std::move(m_queue.front());
        m_queue.pop_front();
        std::vector<Multitouch::FrameCallback> callbacks;
        auto it = m_devices.find(frame.device);
        // An unknown or stopped device gets no callbacks, but its frame still counts as finished
        // below; otherwise the delivering thread would wait forever.
        if (it != m_devices.end() && it->second.running)
            callbacks = it->second.callbacks;
        m_frameThread = std::this_thread::get_id();
        // The callbacks run outside the lock, as the framework calls out without holding its own.
        lock.unlock();
        // `callbacks` is a copy, so a callback can register, unregister or stop devices here. Such
        // changes take effect from the next frame; the current one still reaches the callbacks
        // copied.
        for (Multitouch::FrameCallback callback : callbacks)
            callback(frame.device, frame.records.data(), frame.count);
        lock.lock();
        m_finished = frame.number;
        m_done.notify_all();
    }
}

// The lock is released before joining, because the frame thread needs it to see `m_quit` and
// leave. With no thread started, only the flag is set.
void SimMultitouch::stopThread()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool SimMultitouch::isRunning(DeviceRef device) const
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    return it != m_devices.end() && it->second.running;
}

int SimMultitouch::callbackCount(DeviceRef device) const
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    return it == m_devices.end() ? 0 : int(it->second.callbacks.size());
}

std::thread::id SimMultitouch::frameThread() const
{
    std::lock_guard lock(m_lock);
    return m_frameThread;
}

void SimMultitouch::reset()
{
    // Has to come before taking the lock: `stopThread` locks the same non-recursive mutex.
    stopThread();
    std::lock_guard lock(m_lock);
    m_frameworkMissing = false;
    m_missing.clear();
    m_listFails = false;
    m_loadAttempted = false;
    m_loaded.reset();
    m_loads = 0;
    m_startCount = 0;
    m_order.clear();
    m_devices.clear();
    m_queue.clear();
    // The two counters restart together. If `m_finished` kept an old value such as 5, the next
    // frame, number 1, would look finished before its callbacks ran.
    m_submitted = m_finished = 0;
    m_quit = false;
    m_frameThread = {};
}

const Multitouch::Functions* SimMultitouch::load()
{
    // A failed load is remembered as well, so later calls return null without another attempt
    // until `reset`. The returned pointer refers into `m_loaded` and is valid only until then.
    if (!m_loadAttempted) {
        m_loadAttempted = true;
        ++m_loads;
        if (!m_frameworkMissing) {
            auto has = [&](Function f) { return std::find(m_missing.begin(), m_missing.end(), f) == m_missing.end(); };
            Multitouch::Functions functions;
            if (has(Function::createList))
                functions.createList = &plat::createList;
            if (has(Function::familyId))
                functions.familyId = &plat::familyId;
            if (has(Function::registerCallback))
                functions.registerCallback = &plat::registerCallback;
            if (has(Function::unregisterCallback))
                functions.unregisterCallback = &plat::unregisterCallback;
            if (has(Function::start))
                functions.start = &plat::start;
            if (has(Function::stop))
                functions.stop = &plat::stop;
            m_loaded = functions;
        }
    }
    return m_loaded ? &*m_loaded : nullptr;
}

// No value means the list could not be created; an empty list means there are no devices.
std::optional<std::vector<DeviceRef>> SimMultitouch::list() const
{
    if (m_listFails)
        return std::nullopt;
    return m_order;
}

int SimMultitouch::familyId(DeviceRef device, std::int32_t* id) const
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    // A null `id` is reported as an error too, and on failure `*id` is left untouched.
    if (it == m_devices.end() || it->second.setup.familyIdFails || !id)
        return deviceNotFound;
    *id = it->second.setup.familyId;
    return 0;
}

void SimMultitouch::registerCallback(DeviceRef device, Multitouch::FrameCallback callback)
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    // Duplicates are kept: a callback registered twice is called twice per frame, and needs two
    // calls to `unregisterCallback` to go away.
    if (it != m_devices.end() && callback)
        it->second.callbacks.push_back(callback);
}

void SimMultitouch::unregisterCallback(DeviceRef device, Multitouch::FrameCallback callback)
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    if (it == m_devices.end())
        return;
    auto& callbacks = it->second.callbacks;
    auto found = std::find(callbacks.begin(), callbacks.end(), callback);
    if (found != callbacks.end())
        callbacks.erase(found);
}

int SimMultitouch::start(DeviceRef device, int)
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    if (it == m_devices.end())
        return deviceNotFound;
    // A refused start neither marks the device running nor counts in `m_startCount`. Starting a
    // device that already runs succeeds and counts again.
    if (it->second.setup.startStatus != 0)
        return it->second.setup.startStatus;
    it->second.running = true;
    ++m_startCount;
    return 0;
}

void SimMultitouch::stop(DeviceRef device)
{
    std::lock_guard lock(m_lock);
    auto it = m_devices.find(device);
    // The callbacks stay registered, so a later `start` resumes delivery to them.
    if (it != m_devices.end())
        it->second.running = false;
}

} // namespace plat
