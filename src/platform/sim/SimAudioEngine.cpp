/*
 * Generates audio cycles on a dedicated thread and keeps the resulting stereo sound in a ring that
 * callers can read back. The loop sleeps until it must quit, park, run requested cycles or drive
 * itself; a cycle fills the tap inputs, calls the I/O blocks, mixes their output with the direct
 * sources and appends the mix to the ring. One mutex and one condition variable carry all requests
 * and replies. A cycle uses the plan and the ring without that mutex, so once the thread runs,
 * other threads reach them only through `parked`.
 */
#include "platform/sim/SimAudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace plat {

namespace {

using AudioSystem::Buffer;

// Buffers may be misaligned on purpose, so samples are copied byte-wise.
void store(void* data, std::size_t index, float value)
{
    std::memcpy(static_cast<char*>(data) + index * sizeof(float), &value, sizeof(float));
}

float load(const void* data, std::size_t index)
{
    float value;
    std::memcpy(&value, static_cast<const char*>(data) + index * sizeof(float), sizeof(float));
    return value;
}

} // namespace

void SimAudioEngine::Side::build(const std::vector<std::uint32_t>& streamChannels, std::uint32_t cycleFrames,
                                 Layout layout, BufferFault fault)
{
    // Only the buffers shrink: with 512-frame cycles the side gets 256 frames, while sample time
    // still advances by 512.
    frames = fault == BufferFault::frameMismatch ? cycleFrames / 2 : cycleFrames;
    split = layout == Layout::split;
    std::vector<std::uint32_t> channels; // per buffer
    for (std::uint32_t streamChannel : streamChannels) {
        // A stereo stream gives one buffer of 2 channels interleaved, or two buffers of 1 channel
        // split.
        const std::uint32_t count = fault == BufferFault::threeChannels ? 3 : streamChannel;
        if (split)
            channels.insert(channels.end(), count, 1);
        else
            channels.push_back(count);
    }
    std::size_t total = 0;
    for (std::uint32_t count : channels)
        total += std::size_t(count) * frames + 1; // one spare sample leaves room to misalign
    // The storage takes its final size before any pointer into it is taken; growing it later would
    // leave the buffers dangling.
    storage.assign(total, 0.0f);
    buffers.clear();
    std::size_t offset = 0;
    for (std::uint32_t count : channels) {
        Buffer buffer;
        buffer.channels = count;
        buffer.byteSize = count * frames * sizeof(float);
        void* data = storage.data() + offset;
        // The shift is one byte, so the last sample ends inside the spare float that follows each
        // buffer.
        if (fault == BufferFault::misaligned)
            data = static_cast<char*>(data) + 1;
        if (fault == BufferFault::nullData)
            data = nullptr;
        buffer.data = data;
        buffers.push_back(buffer);
        offset += std::size_t(count) * frames + 1;
    }
    // Gives `work` the same length as `buffers`, which the copies in `cycle` rely on.
    work = buffers;
}

bool SimAudioEngine::Plan::runs() const
{
    return std::any_of(units.begin(), units.end(), [](const Unit& unit) { return !unit.blocks.empty(); });
}

SimAudioEngine::SimAudioEngine(Driving driving)
    : m_plan(std::make_unique<Plan>()), m_ring(heardCapacity * 2, 0.0f), m_driving(driving)
{
    m_plan->mix.assign(std::size_t(m_plan->frames) * 2, 0.0f);
    // The thread starts last because `loop` uses the plan and the ring at once.
    m_thread = std::thread([this] { loop(); });
}

SimAudioEngine::~SimAudioEngine()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
        m_attention = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// `fn` runs with the lock held, so the I/O thread cannot leave its parked wait meanwhile, even if
// `m_parked` is still true from an earlier request. `fn` must not take the lock again, and an I/O
// block must not get here: its own thread would wait for itself to park.
template <typename Fn> void SimAudioEngine::parked(Fn fn)
{
    std::unique_lock lock(m_lock);
    m_parkRequest = true;
    m_attention = true;
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return m_parked; });
    fn();
    m_parkRequest = false;
    m_wake.notify_all();
}

void SimAudioEngine::setDriving(Driving driving)
{
    {
        std::lock_guard lock(m_lock);
        m_driving = driving;
        m_attention = true;
    }
    m_wake.notify_all();
}

void SimAudioEngine::setPlan(std::unique_ptr<Plan> plan)
{
    // The mix is sized on the calling thread so that the cycle has nothing to allocate.
    plan->mix.assign(std::size_t(plan->frames) * 2, 0.0f);
    parked([&] { std::swap(m_plan, plan); });
    // The old plan, and with it every block it held, goes here on the calling thread.
}

void SimAudioEngine::run(int cycles)
{
    if (cycles <= 0)
        return;
    std::unique_lock lock(m_lock);
    // Requests add up, so with several callers each returns only when the shared count reaches
    // zero.
    m_pending += cycles;
    m_attention = true;
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return m_pending == 0; });
}

void SimAudioEngine::awaitCycles(std::uint64_t count)
{
    // Sequentially consistent with the I/O thread's count and check: one of the two sees the other.
    std::unique_lock lock(m_lock);
    // The flag is set before the count is checked, so a cycle that finishes in between sees it and
    // notifies. Zero means that nobody waits.
    m_awaitedFlag = count;
    m_wake.wait(lock, [&] { return m_cycles.load() >= count; });
    m_awaitedFlag = 0;
}

std::vector<float> SimAudioEngine::heard()
{
    std::vector<float> frames;
    parked([&] {
        // With 200000 frames written and none cleared, the count is 131072 and reading starts at
        // frame 68928, the oldest one not yet overwritten.
        const std::uint64_t count = std::min<std::uint64_t>(m_written - m_cleared, heardCapacity);
        frames.reserve(count * 2);
        for (std::uint64_t f = m_written - count; f < m_written; ++f) {
            const std::size_t slot = std::size_t(f % heardCapacity) * 2;
            frames.push_back(m_ring[slot]);
            frames.push_back(m_ring[slot + 1]);
        }
    });
    return frames;
}

void SimAudioEngine::clearHeard()
{
    parked([&] { m_cleared = m_written; });
}

void SimAudioEngine::loop()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        // Requests are made under the lock, so clearing the flag here loses none of them.
        m_attention = false;
        m_wake.wait(lock, [&] {
            return m_quit || m_parkRequest || m_pending > 0 || (m_driving != Driving::manual && m_plan->runs());
        });
        if (m_quit)
            return;
        // Parking comes before pending cycles, so a plan change does not wait for a batch that has
        // not started.
        if (m_parkRequest) {
            m_parked = true;
            m_wake.notify_all();
            m_wake.wait(lock, [&] { return !m_parkRequest || m_quit; });
            m_parked = false;
            continue;
        }
        if (m_pending > 0) {
            // The count is subtracted only after the cycles ran, since `run` waits for zero. If 2
            // more are requested during a batch of 3, 5 - 3 leaves 2 for the next pass.
            const int count = m_pending;
            lock.unlock();
            for (int i = 0; i < count; ++i)
                cycle();
            lock.lock();
            m_pending -= count;
            m_wake.notify_all();
            continue;
        }
        // Driving mode and period are copied under the lock because the inner loop runs without
        // it. 512 frames at 48000 Hz give about 10.7 ms.
        const Driving driving = m_driving;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(m_plan->frames / m_plan->sampleRate));
        lock.unlock();
        auto deadline = std::chrono::steady_clock::now();
        while (!m_attention.load(std::memory_order_relaxed)) {
            cycle();
            if (driving == Driving::realTime) {
                // Adding to the previous deadline, not to the current time, keeps delays from
                // accumulating; after a late cycle the sleep returns at once until the schedule is
                // met again.
                deadline += period;
                std::this_thread::sleep_until(deadline);
            }
        }
        lock.lock();
    }
}

void SimAudioEngine::cycle()
{
    Plan& plan = *m_plan;
    const std::uint64_t start = m_frame;
    std::fill(plan.mix.begin(), plan.mix.end(), 0.0f);
    for (Unit& unit : plan.units) {
        std::copy(unit.input.buffers.begin(), unit.input.buffers.end(), unit.input.work.begin());
        std::copy(unit.output.buffers.begin(), unit.output.buffers.end(), unit.output.work.begin());
        // Cleared storage makes an output that no block writes count as silence, not as a repeat
        // of the last cycle.
        std::fill(unit.input.storage.begin(), unit.input.storage.end(), 0.0f);
        std::fill(unit.output.storage.begin(), unit.output.storage.end(), 0.0f);
        for (const Unit::TapInput& tap : unit.taps) {
            if (unit.silentTaps || tap.buffer >= unit.input.buffers.size())
                continue;
            const Buffer& first = unit.input.buffers[tap.buffer];
            const bool split = unit.input.split && tap.buffer + 1 < unit.input.buffers.size();
            void* right = split ? unit.input.buffers[tap.buffer + 1].data : first.data;
            if (!first.data || !right)
                continue;
            // With 3 interleaved channels, frame 4 goes to samples 12 and 13; split, it goes to
            // sample 4 of two buffers.
            const std::size_t stride = split ? 1 : first.channels;
            const std::size_t rightOffset = split ? 0 : (first.channels > 1 ? 1 : 0);
            for (std::uint32_t i = 0; i < unit.input.frames; ++i) {
                float l = 0, r = 0;
                for (const SimAudioSignal& source : tap.sources) {
                    const float value = source.left(start + i, plan.sampleRate);
                    l += value;
                    r += value * source.right;
                }
                store(first.data, i * stride, l);
                store(right, i * stride + rightOffset, r);
            }
        }
        if (plan.beforeBlocks)
            plan.beforeBlocks();
        // The blocks of a unit share the same buffers, so a later one sees what an earlier one
        // wrote.
        for (const auto& block : unit.blocks)
            (*block)(std::span<const Buffer>(unit.input.work), std::span<Buffer>(unit.output.work));
        if (plan.afterBlocks)
            plan.afterBlocks();

        // What the device plays is its first output stream.
        if (unit.output.buffers.empty())
            continue;
        // Reads the original layout, not `work`, so a block that changes its buffer descriptors
        // does not redirect what is heard.
        const Buffer& first = unit.output.buffers.front();
        const bool split = unit.output.split && unit.output.buffers.size() > 1;
        const void* right = split ? unit.output.buffers[1].data : first.data;
        if (!first.data || !right)
            continue;
        const std::size_t stride = split ? 1 : first.channels;
        const std::size_t rightOffset = split ? 0 : (first.channels > 1 ? 1 : 0);
        // A side with halved buffers adds to the first half of the mix only.
        const std::uint32_t frames = std::min(unit.output.frames, plan.frames);
        for (std::uint32_t i = 0; i < frames; ++i) {
            plan.mix[2 * i] += load(first.data, i * stride);
            plan.mix[2 * i + 1] += load(right, i * stride + rightOffset);
        }
    }
    for (const SimAudioSignal& source : plan.direct)
        for (std::uint32_t i = 0; i < plan.frames; ++i) {
            const float value = source.left(start + i, plan.sampleRate);
            plan.mix[2 * i] += value;
            plan.mix[2 * i + 1] += value * source.right;
        }
    for (std::uint32_t i = 0; i < plan.frames; ++i) {
        const std::size_t slot = std::size_t((m_written + i) % heardCapacity) * 2;
        m_ring[slot] = plan.mix[2 * i];
        m_ring[slot + 1] = plan.mix[2 * i + 1];
    }
    m_written += plan.frames;
    m_frame += plan.frames;
    const std::uint64_t done = m_cycles.fetch_add(1) + 1;
    const std::uint64_t awaited = m_awaitedFlag.load();
    if (awaited != 0 && done >= awaited) {
        // Taking the lock before notifying ensures that the waiter is not between its check and
        // its sleep, where it would miss the wake-up.
        std::lock_guard lock(m_lock);
        m_wake.notify_all();
    }
}

} // namespace plat
