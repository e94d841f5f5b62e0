#pragma once

#include "platform/AudioSystem.h"
#include "platform/sim/SimAudioSignal.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

// The clock of one simulated hardware device and its real I/O thread. Each cycle it fills the tap
// inputs of every device that runs on this clock, calls their I/O blocks with real buffers, and
// mixes what they wrote with the sound that processes play straight to the device into the
// "heard output", which tests read. What to do is a `Plan` built on the main thread and handed
// over while the thread is parked between cycles, so a cycle reads it without a lock and the
// thread never allocates or frees.
class SimAudioEngine {
public:
    // Manual: cycles run only when asked (`run`). Free running: back to back while some device
    // runs. Real time: one cycle per buffer period while some device runs.
    enum class Driving { manual, freeRunning, realTime };
    enum class Layout { interleaved, split };
    enum class BufferFault { none, frameMismatch, nullData, misaligned, threeChannels };

    struct Side {
        // Lays out one buffer per stream (or one per channel, split) over fresh storage.
        void build(const std::vector<std::uint32_t>& streamChannels, std::uint32_t frames, Layout layout,
                   BufferFault fault);
        std::vector<AudioSystem::Buffer> buffers; // as laid out, restored before every cycle
        std::vector<AudioSystem::Buffer> work;    // what the blocks get (and may change)
        std::vector<float> storage;
        std::uint32_t frames = 0;
        bool split = false;
    };

    // One device running on this clock.
    struct Unit {
        struct TapInput {
            std::size_t buffer = 0; // first buffer of the tap's stream
            std::vector<SimAudioSignal> sources;
        };
        Side input;
        Side output;
        std::vector<TapInput> taps;
        bool silentTaps = false; // taps without the System Audio Recording grant hear nothing
        std::vector<std::shared_ptr<const AudioSystem::IOBlock>> blocks;
    };

    struct Plan {
        std::uint32_t frames = 512;
        double sampleRate = 48000;
        std::vector<SimAudioSignal> direct; // processes heard straight from the device
        std::vector<Unit> units;
        std::vector<float> mix; // frames × 2, filled each cycle
        void (*beforeBlocks)() = nullptr;
        void (*afterBlocks)() = nullptr;
        bool runs() const;
    };

    static constexpr std::size_t heardCapacity = 1 << 17; // frames kept

    explicit SimAudioEngine(Driving driving);
    ~SimAudioEngine();
    SimAudioEngine(const SimAudioEngine&) = delete;
    SimAudioEngine& operator=(const SimAudioEngine&) = delete;

    void setDriving(Driving driving);
    // Hands over a new plan; once this returns the old one is no longer used (and is freed here).
    void setPlan(std::unique_ptr<Plan> plan);
    // Runs `cycles` cycles on the I/O thread and returns when they are done.
    void run(int cycles);
    // Returns once at least `count` cycles have run since the engine was made.
    void awaitCycles(std::uint64_t count);
    std::uint64_t cycles() const { return m_cycles.load(std::memory_order_relaxed); }

    // What was heard since the last `clearHeard`, interleaved left and right (the newest
    // `heardCapacity` frames at most).
    std::vector<float> heard();
    void clearHeard();
    std::thread::id thread() const { return m_thread.get_id(); }

private:
    void loop();
    void cycle();
    // Runs `fn` on the calling thread while the I/O thread is parked between cycles.
    template <typename Fn> void parked(Fn fn);

    std::unique_ptr<Plan> m_plan; // read by the I/O thread; replaced only while it is parked
    std::vector<float> m_ring;    // heard frames, interleaved
    std::uint64_t m_written = 0;  // frames ever written to the ring
    std::uint64_t m_cleared = 0;
    std::uint64_t m_frame = 0; // sample time of the next cycle

    std::mutex m_lock;
    std::condition_variable m_wake;
    Driving m_driving;
    int m_pending = 0;
    bool m_parkRequest = false;
    bool m_parked = false;
    bool m_quit = false;
    std::atomic<bool> m_attention{false};
    std::atomic<std::uint64_t> m_awaitedFlag{0};
    std::atomic<std::uint64_t> m_cycles{0};
    std::thread m_thread;
};

} // namespace plat
