/*
 * Connects the trackpads to the main thread. The framework calls `frameCallback` with raw
 * contacts; it condenses them at once, stamps the time and posts the summary, and `handOver`
 * passes it to the active reader's receiver if it is recent and its device is still in use. The
 * active reader is one pointer for the whole program, set by `start` and cleared by `stop`,
 * because the callback carries no reader of its own.
 */
#include "input/PointerReader.h"

#include "platform/Clock.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Record = plat::Multitouch::Record;

namespace {

// Main thread only, like everything the frames reach after the hand-over.
PointerReader* activeReader = nullptr;

} // namespace

PointerReader* PointerReader::active()
{
    return activeReader;
}

PointerReader::~PointerReader()
{
    stop();
}

bool PointerReader::start(Receive receive)
{
    stop();
    const plat::Multitouch::Functions* functions = plat::Multitouch::load();
    if (!functions || !functions->complete())
        return false;
    // Stored before anything starts, since `stop` needs both to release devices.
    m_unsubscribe = functions->unregisterCallback;
    m_end = functions->stop;

    m_list = functions->createList();
    if (!m_list) {
        stop();
        return false;
    }
    m_receive = std::move(receive);
    activeReader = this;

    for (Device device : *m_list) {
        std::int32_t family = 0;
        if (functions->familyId(device, &family) != 0)
            continue;
        if (std::find(std::begin(skippedFamilies), std::end(skippedFamilies), family) != std::end(skippedFamilies))
            continue;
        // Registered before the device starts, so its first frames have somewhere to go. If
        // starting fails the callback is removed here, as `stop` only handles devices added to the
        // list below.
        functions->registerCallback(device, &PointerReader::frameCallback);
        if (functions->start(device, 0) != 0) {
            functions->unregisterCallback(device, &PointerReader::frameCallback);
            continue;
        }
        m_devices.push_back(device);
    }
    if (m_devices.empty()) {
        stop();
        return false;
    }
    return true;
}

void PointerReader::stop()
{
    // Another reader may have become active since; its claim is left alone.
    if (activeReader == this)
        activeReader = nullptr;
    for (Device device : m_devices) {
        if (m_unsubscribe)
            m_unsubscribe(device, &PointerReader::frameCallback);
        if (m_end)
            m_end(device);
    }
    m_devices.clear();
    m_list.reset();
    m_receive = nullptr;
}

PointerFrame PointerReader::summarize(const void* contacts, int count)
{
    const auto* bytes = static_cast<const std::byte*>(contacts);
    PointerFrame frame;
    float sumX = 0, sumY = 0;
    for (int i = 0; i < count; ++i) {
        const std::byte* record = bytes + size_t(i) * Record::size;
        std::int32_t state = 0;
        float x = 0, y = 0;
        // Copied out bytewise, since a record's fields need not be aligned for direct access.
        std::memcpy(&state, record + Record::stateOffset, sizeof state);
        std::memcpy(&x, record + Record::xOffset, sizeof x);
        std::memcpy(&y, record + Record::yOffset, sizeof y);
        // NaN fails both range checks.
        if ((state != 3 && state != 4) || !(x >= 0 && x <= 1) || !(y >= 0 && y <= 1))
            continue;
        sumX += x;
        sumY += y;
        ++frame.count;
    }
    // Contacts at x 0.2 and 0.6 average to 0.4. With none counted the division is skipped, and the
    // empty frame still goes on to the receiver.
    if (frame.count > 0) {
        frame.x = sumX / float(frame.count);
        frame.y = sumY / float(frame.count);
    }
    return frame;
}

int PointerReader::frameCallback(Device device, const void* contacts, int count)
{
    if (device == 0 || count > maxContacts || count < 0 || (count > 0 && !contacts))
        return 0;
    // Summarized before posting, so the main thread never touches the framework's contact buffer.
    const PointerFrame frame = summarize(contacts, count);
    const double sampled = plat::Clock::uptime();
    plat::post(nullptr, [sampled, device, frame] { handOver(sampled, device, frame); });
    return 0;
}

void PointerReader::handOver(double sampled, Device device, const PointerFrame& frame)
{
    if (plat::Clock::uptime() - sampled >= lateLimit)
        return;
    PointerReader* reader = activeReader;
    // Drops frames that were still queued when their reader stopped or restarted without this
    // device.
    if (!reader || std::find(reader->m_devices.begin(), reader->m_devices.end(), device) == reader->m_devices.end())
        return;
    // A copy: the receiver may restart the reader.
    const Receive receive = reader->m_receive;
    if (receive)
        receive(device, frame);
}
