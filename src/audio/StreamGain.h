#pragma once

#include "platform/AudioSystem.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

// The level of one per-application volume route, shared between the main thread and the audio
// device's real-time I/O thread. The main thread stores the requested level and reads whether the
// I/O thread has rendered; each is one relaxed atomic holding an independent value. Everything else
// belongs to the I/O thread, which ramps towards a new level in `rampLength` equal steps.
class StreamGain {
public:
    static constexpr int rampLength = 128;

    // `level` is clamped to 0...1 (not finite: 0); the route starts there, without a ramp.
    explicit StreamGain(float level);
    StreamGain(const StreamGain&) = delete;
    StreamGain& operator=(const StreamGain&) = delete;

    // Main thread: the new level (clamped to 0...1), reached at the I/O thread's next pass.
    void setLevel(float level);

    // I/O thread: plays the stereo input (the last stream of `input`) into the first stereo stream
    // of `output`, scaled by the ramped level; anything unusable leaves the output silent.
    // Allocates nothing and takes no lock.
    void render(std::span<const plat::AudioSystem::Buffer> input, std::span<plat::AudioSystem::Buffer> output);

    // The I/O thread's state; read only while it does not render.
    float gain() const { return m_gain; }
    float destination() const { return m_destination; }
    int remaining() const { return m_remaining; }

    // Bit pattern of the requested level (a 32-bit float).
    std::atomic<std::uint32_t> requested;
    // Set by the I/O thread after every pass that found usable stereo input and output.
    std::atomic<bool> validated{false};

    static_assert(std::atomic<std::uint32_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

private:
    // A stereo signal inside a buffer list: separate buffers (stride 1) or interleaved (stride 2).
    struct Stereo {
        float* left;
        float* right;
        std::uint32_t stride;
        std::uint32_t frames;

        static std::optional<Stereo> of(std::span<const plat::AudioSystem::Buffer> buffers, bool atEnd);
    };

    float m_gain;
    float m_destination;
    int m_remaining = 0;
};
