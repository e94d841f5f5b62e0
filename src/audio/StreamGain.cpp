/*
 * Copies a stereo stream from input to output buffers, scaled by a gain that glides to each newly
 * requested level. The setter only stores the level in an atomic, and render picks it up at its
 * next call. Buffers are first reduced to one view of left, right, stride and frame count, so a
 * single loop handles interleaved and separate channels. Where the layouts cannot be used or do
 * not match, the output stays silent.
 */
#include "audio/StreamGain.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

using plat::AudioSystem::Buffer;

float clamped(float level)
{
    // Infinity and NaN give silence, not full volume.
    if (!std::isfinite(level) || level < 0)
        return 0;
    return level > 1 ? 1 : level;
}

bool usable(const Buffer& buffer)
{
    return buffer.data && reinterpret_cast<std::uintptr_t>(buffer.data) % alignof(float) == 0;
}

} // namespace

// Gain and destination start equal, so the first render begins at the given level without a ramp.
StreamGain::StreamGain(float level)
    : requested(std::bit_cast<std::uint32_t>(clamped(level))), m_gain(clamped(level)), m_destination(clamped(level))
{
}

void StreamGain::setLevel(float level)
{
    // Relaxed order is enough, as the level is a single value that no other data depends on.
    requested.store(std::bit_cast<std::uint32_t>(clamped(level)), std::memory_order_relaxed);
}

std::optional<StreamGain::Stereo> StreamGain::Stereo::of(std::span<const Buffer> buffers, bool atEnd)
{
    if (buffers.empty())
        return std::nullopt;
    const std::size_t first = atEnd ? buffers.size() - 1 : 0;
    const Buffer& buffer = buffers[first];
    if (!usable(buffer) || buffer.byteSize == 0)
        return std::nullopt;
    if (buffer.channels == 1) {
        if (buffers.size() < 2 || buffer.byteSize % sizeof(float) != 0)
            return std::nullopt;
        // With three mono buffers and atEnd set, first is 2 and second is 1; the lower index
        // becomes left, so buffer 1 is left and buffer 2 is right.
        const std::size_t second = atEnd ? buffers.size() - 2 : 1;
        const Buffer& other = buffers[second];
        if (other.channels != 1 || other.byteSize != buffer.byteSize || !usable(other))
            return std::nullopt;
        const Buffer& left = first < second ? buffer : other;
        const Buffer& right = first < second ? other : buffer;
        return Stereo{static_cast<float*>(left.data), static_cast<float*>(right.data), 1,
                      std::uint32_t(buffer.byteSize / sizeof(float))};
    }
    // Interleaved pairs take 8 bytes a frame, so 4096 bytes are 512 frames, with right one sample
    // after left and a stride of 2.
    if (buffer.channels == 2 && buffer.byteSize % (2 * sizeof(float)) == 0) {
        float* samples = static_cast<float*>(buffer.data);
        return Stereo{samples, samples + 1, 2, std::uint32_t(buffer.byteSize / (2 * sizeof(float)))};
    }
    return std::nullopt;
}

void StreamGain::render(std::span<const Buffer> input, std::span<Buffer> output)
{
    // Cleared before any check, so each early return below leaves silence rather than old samples.
    for (Buffer& buffer : output)
        if (buffer.data)
            std::memset(buffer.data, 0, buffer.byteSize);
    const auto in = Stereo::of(input, true); // the tap's stream is the aggregate's last input
    if (!in)
        return;
    const auto out = Stereo::of(output, false);
    if (!out || out->frames != in->frames)
        return;

    const float target = std::bit_cast<float>(requested.load(std::memory_order_relaxed));
    if (target != m_destination) {
        m_destination = target;
        // A new target restarts the ramp from the gain reached so far, so a change in the middle
        // of a ramp causes no jump.
        m_remaining = rampLength;
    }
    float h = m_gain;
    int n = m_remaining;
    for (std::uint32_t frame = 0; frame < in->frames; ++frame) {
        if (n > 0) {
            // Dividing by the frames left gives even steps: from 0 to 1 with n at 4, h becomes
            // 0.25, 0.5, 0.75 and 1. The last step assigns the target itself, so rounding cannot
            // keep h from reaching exactly 0 below.
            h = n == 1 ? target : h + (target - h) / float(n);
            --n;
        }
        if (h == 0 && n == 0)
            break; // silent from here on: the output is already zero
        const float left = in->left[frame * in->stride];
        const float right = in->right[frame * in->stride];
        // A NaN or infinite sample becomes 0 instead of reaching the output.
        out->left[frame * out->stride] = std::isfinite(left) ? h * left : 0;
        out->right[frame * out->stride] = std::isfinite(right) ? h * right : 0;
    }
    // Kept for the next call, so a ramp longer than one buffer carries on where it stopped.
    m_gain = h;
    m_remaining = n;
    // Reached only once both layouts were accepted with equal frame counts, even if the gain is 0.
    validated.store(true, std::memory_order_relaxed);
}
