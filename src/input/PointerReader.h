#pragma once

#include "input/PointerFrame.h"
#include "platform/Multitouch.h"

#include <functional>
#include <optional>
#include <vector>

// The connection to the multitouch framework: starts the trackpads, condenses each contact frame
// on the framework's thread and hands the summary to the main thread, where only the active reader
// receives it. Main thread, except `frameCallback`.
class PointerReader {
public:
    using Device = plat::Multitouch::DeviceRef;
    using Receive = std::function<void(Device device, const PointerFrame& frame)>;

    // Family ids of multitouch devices that are not trackpads.
    static constexpr int skippedFamilies[] = {112, 113, 218};
    // A frame with more contacts than this is not a hand on a trackpad.
    static constexpr int maxContacts = 16;
    // A frame this old when the main thread gets to it is dropped.
    static constexpr double lateLimit = 0.18;

    PointerReader() = default;
    ~PointerReader();
    PointerReader(const PointerReader&) = delete;
    PointerReader& operator=(const PointerReader&) = delete;

    // Loads the framework, starts every trackpad and makes this the active reader, which hands
    // their frames to `receive`. False (and stopped) when the framework, a function, the device
    // list or every startable device is missing.
    bool start(Receive receive);
    // Releases the devices; no frame reaches `receive` afterwards.
    void stop();

    const std::vector<Device>& devices() const { return m_devices; }
    // The reader that currently owns the devices; frames reach only it.
    static PointerReader* active();

    // The framework's frame callback; any thread.
    static int frameCallback(Device device, const void* contacts, int count);
    // The finger count and average position of the contacts that touch.
    static PointerFrame summarize(const void* contacts, int count);

private:
    static void handOver(double sampled, Device device, const PointerFrame& frame);

    std::optional<std::vector<Device>> m_list;
    std::vector<Device> m_devices;
    void (*m_unsubscribe)(Device, plat::Multitouch::FrameCallback) = nullptr;
    void (*m_end)(Device) = nullptr;
    Receive m_receive;
};
