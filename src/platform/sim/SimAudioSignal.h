#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace plat {

// What a simulated process plays: a stereo signal computed from the frame number alone, so every
// run hears the same samples. The right channel is the left one times `right`.
struct SimAudioSignal {
    enum class Kind { constant, sine, ramp, notANumber, infinity };

    Kind kind = Kind::constant;
    float level = 1;
    float frequency = 440;     // sine, in Hz
    std::uint32_t period = 64; // ramp: frames from 0 up to just below `level`
    float right = 1;

    static SimAudioSignal constant(float level) { return {Kind::constant, level}; }
    static SimAudioSignal sine(float level, float frequency) { return {Kind::sine, level, frequency}; }
    static SimAudioSignal ramp(float level, std::uint32_t period) { return {Kind::ramp, level, 440, period}; }
    static SimAudioSignal notANumber() { return {Kind::notANumber}; }
    static SimAudioSignal infinity() { return {Kind::infinity}; }

    float left(std::uint64_t frame, double sampleRate) const
    {
        switch (kind) {
        case Kind::constant:
            return level;
        case Kind::sine:
            return level * float(std::sin(2 * std::numbers::pi * frequency * double(frame) / sampleRate));
        case Kind::ramp:
            return period == 0 ? 0 : level * float(frame % period) / float(period);
        case Kind::notANumber:
            return std::numeric_limits<float>::quiet_NaN();
        case Kind::infinity:
            return std::numeric_limits<float>::infinity();
        }
        return 0;
    }
};

} // namespace plat
