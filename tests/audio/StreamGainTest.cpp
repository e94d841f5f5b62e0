/*
 * Feeds hand-made buffer lists to StreamGain::render() and checks the samples that come out
 * together with the state of the gain ramp. Stereo owns the samples and hands out descriptors
 * pointing into them, which tests copy and rearrange to imitate several streams or broken layouts.
 * Output buffers are often filled with a loud value first, so silence in them must have been
 * written by render(). The validated flag separates a usable pass, even a silent one, from a
 * rejected layout.
 */
#include "audio/StreamGain.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

namespace A = plat::AudioSystem;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// A buffer list over storage of its own: interleaved stereo or two mono buffers, filled from a
// function of the frame (left) and its negation (right), so swapped channels show.
class Stereo {
public:
    // Interleaved is one buffer of two channels, split is two buffers of one channel each.
    enum class Layout { interleaved, split };

    // Allocates the samples before taking pointers to them, since resizing the vectors later would
    // leave the descriptors dangling. Without a function for the left channel both channels stay
    // zero.
    Stereo(Layout layout, std::uint32_t frames, std::function<float(std::uint32_t)> left = {}) : m_layout(layout)
    {
        const std::uint32_t buffers = layout == Layout::split ? 2 : 1;
        // Both layouts hold two floats per frame: 32 frames make one vector of 64 floats or two
        // vectors of 32.
        m_storage.assign(buffers, std::vector<float>(frames * (layout == Layout::split ? 1 : 2), 0.0f));
        for (std::uint32_t i = 0; i < buffers; ++i)
            m_list.push_back(
                {layout == Layout::split ? 1u : 2u, std::uint32_t(m_storage[i].size() * 4), m_storage[i].data()});
        if (left)
            for (std::uint32_t f = 0; f < frames; ++f) {
                sample(0, f) = left(f);
                sample(1, f) = -left(f);
            }
    }

    float& sample(int channel, std::uint32_t frame)
    {
        // Interleaved samples alternate left and right, so the right sample of frame 3 is at index
        // 2 * 3 + 1 = 7.
        return m_layout == Layout::split ? m_storage[channel][frame] : m_storage[0][2 * frame + channel];
    }
    float left(std::uint32_t frame) { return sample(0, frame); }
    float right(std::uint32_t frame) { return sample(1, frame); }
    std::vector<A::Buffer>& list() { return m_list; }

private:
    Layout m_layout;
    std::vector<std::vector<float>> m_storage;
    // Points into m_storage, so it is valid only while this object lives; a copied Stereo would
    // still point at the samples of the original.
    std::vector<A::Buffer> m_list;
};

using L = Stereo::Layout;

float requested(const StreamGain& gain)
{
    // The atomic holds the bits of a float, so they are reinterpreted and not converted as a
    // number.
    return std::bit_cast<float>(gain.requested.load());
}

struct LevelCase {
    const char* name;
    float level;
    float clamped;
};

class StreamGainLevel : public ::testing::TestWithParam<LevelCase> {};

// The current gain, the destination and the requested level start out equal, so there is nothing
// to ramp. The flag stays false because nothing has been rendered yet.
TEST_P(StreamGainLevel, StartsClampedWithoutARamp)
{
    StreamGain gain(GetParam().level);
    EXPECT_EQ(gain.gain(), GetParam().clamped);
    EXPECT_EQ(gain.destination(), GetParam().clamped);
    EXPECT_EQ(requested(gain), GetParam().clamped);
    EXPECT_EQ(gain.remaining(), 0);
    EXPECT_FALSE(gain.validated.load());
}

// Finite levels are held to the range 0 to 1, while anything not finite becomes silence: 2.5 gives
// 1, but plus infinity gives 0.
INSTANTIATE_TEST_SUITE_P(Table, StreamGainLevel,
                         ::testing::Values(LevelCase{"half", 0.5f, 0.5f}, LevelCase{"above_one", 2.5f, 1.0f},
                                           LevelCase{"negative", -0.05f, 0.0f}, LevelCase{"not_a_number", nan, 0.0f},
                                           LevelCase{"infinite", inf, 0.0f}, LevelCase{"minus_infinite", -inf, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamGain, ANewLevelIsReachedInOneHundredTwentyEightEqualStepsThenSilence)
{
    StreamGain gain(1);
    Stereo in(L::interleaved, 512, [](auto) { return 1.0f; });
    Stereo out(L::interleaved, 512);
    gain.setLevel(0);
    gain.render(in.list(), out.list());
    for (std::uint32_t frame = 0; frame < 128; ++frame) {
        // The first frame has already moved one step, to 1 - 1/128 = 0.9921875, and frame 127
        // reaches 0.
        const float expected = 1.0f - float(frame + 1) / 128;
        EXPECT_NEAR(out.left(frame), expected, 1e-6) << frame;
        EXPECT_NEAR(out.right(frame), -expected, 1e-6) << frame;
    }
    // Starts at 127, a frame the loop above has already covered, because the end of the ramp must
    // be exactly zero and not just close to it.
    for (std::uint32_t frame = 127; frame < 512; ++frame)
        EXPECT_EQ(out.left(frame), 0.0f) << frame;
    EXPECT_EQ(gain.gain(), 0.0f);
    EXPECT_EQ(gain.remaining(), 0);
    EXPECT_TRUE(gain.validated.load());
}

TEST(StreamGain, ARampRunsOnAcrossPassesAndRestartsFromWhereItIsForANewTarget)
{
    StreamGain gain(1);
    Stereo in(L::split, 64, [](auto) { return 1.0f; });
    Stereo out(L::split, 64);
    gain.setLevel(0);
    // 64 of the 128 steps fit into this pass, so the gain stands at 0.5 with 64 steps to go.
    gain.render(in.list(), out.list());
    EXPECT_NEAR(gain.gain(), 0.5f, 1e-6);
    EXPECT_EQ(gain.remaining(), 64);

    gain.setLevel(1); // half way down: back up from 0.5, in another 128 steps
    gain.render(in.list(), out.list());
    // The first step up from 0.5 is 1/128 of the remaining distance: 0.5 + 0.5 / 128 = 0.50390625,
    // with no jump at the change of target.
    EXPECT_NEAR(out.left(0), 0.5f + 0.5f / 128, 1e-6);
    EXPECT_NEAR(gain.gain(), 0.75f, 1e-6);
    EXPECT_EQ(gain.remaining(), 64);
    gain.render(in.list(), out.list());
    EXPECT_EQ(gain.gain(), 1.0f); // the last step lands exactly
    EXPECT_EQ(out.left(63), 1.0f);
}

TEST(StreamGain, NonFiniteInputBecomesSilenceAtAnyLevel)
{
    // Full level is tested as well as a reduced one, so passing samples on unchanged at 1 would
    // not get round the check for finite values.
    for (float level : {1.0f, 0.5f}) {
        StreamGain gain(level);
        const std::vector<float> samples{0.5f, nan, inf, -inf, 0.25f};
        Stereo in(L::interleaved, 5, [&](std::uint32_t f) { return samples[f]; });
        Stereo out(L::interleaved, 5);
        gain.render(in.list(), out.list());
        EXPECT_EQ(out.left(0), 0.5f * level);
        for (std::uint32_t frame : {1u, 2u, 3u}) {
            EXPECT_EQ(out.left(frame), 0.0f) << frame;
            EXPECT_EQ(out.right(frame), 0.0f) << frame;
        }
        // The frame after the bad ones is intact, so a bad sample silences itself and not what
        // follows it.
        EXPECT_EQ(out.right(4), -0.25f * level);
    }
}

TEST(StreamGain, CopiesBetweenInterleavedAndSplitBuffersChannelForChannel)
{
    for (auto [from, to] : {std::pair{L::interleaved, L::split}, std::pair{L::split, L::interleaved}}) {
        StreamGain gain(0.5f);
        // Each frame has its own value and the right channel is the negative of the left, so a
        // shifted frame or a swapped channel shows.
        Stereo in(from, 32, [](std::uint32_t f) { return float(f) / 32; });
        Stereo out(to, 32);
        gain.render(in.list(), out.list());
        for (std::uint32_t frame = 0; frame < 32; ++frame) {
            // Exact comparison works here because halving and dividing by 32 lose nothing in a
            // float.
            EXPECT_EQ(out.left(frame), 0.5f * float(frame) / 32);
            EXPECT_EQ(out.right(frame), -0.5f * float(frame) / 32);
        }
    }
}

TEST(StreamGain, ReadsTheLastInputStreamAndPlaysIntoTheFirstOutputStreamSilencingTheRest)
{
    StreamGain gain(1);
    Stereo device(L::interleaved, 16, [](auto) { return 0.75f; });
    Stereo tap(L::split, 16, [](auto) { return 0.25f; });
    std::vector<A::Buffer> input = device.list();
    // The input is now three buffers: an interleaved stereo one at 0.75 and then two mono ones at
    // 0.25. The last stream is therefore the pair of mono buffers.
    input.insert(input.end(), tap.list().begin(), tap.list().end());
    // The 9.0 in the second buffer must be overwritten with zeros, not merely left alone.
    Stereo first(L::interleaved, 16), second(L::interleaved, 16, [](auto) { return 9.0f; });
    std::vector<A::Buffer> output = first.list();
    output.push_back(second.list().front());
    gain.render(input, output);
    EXPECT_EQ(first.left(3), 0.25f);
    EXPECT_EQ(first.right(3), -0.25f);
    EXPECT_EQ(second.left(3), 0.0f);
}

TEST(StreamGain, AtSilenceTheOutputIsZeroWhateverComesIn)
{
    StreamGain gain(0);
    // Zero times NaN is still NaN, so silence can't come from multiplying alone.
    Stereo in(L::interleaved, 8, [](std::uint32_t f) { return f % 2 ? nan : 1.0f; });
    Stereo out(L::interleaved, 8, [](auto) { return 3.0f; });
    gain.render(in.list(), out.list());
    for (std::uint32_t frame = 0; frame < 8; ++frame)
        EXPECT_EQ(out.left(frame), 0.0f);
    // Silence by level is a proper pass, unlike the silence given to an unusable layout.
    EXPECT_TRUE(gain.validated.load());
}

// Buffer lists that are not one usable stereo signal each.
struct LayoutCase {
    const char* name;
    // Changes copies of the descriptors; the samples behind them keep their full size.
    std::function<void(std::vector<A::Buffer>& input, std::vector<A::Buffer>& output)> damage;
};

class StreamGainUnusable : public ::testing::TestWithParam<LayoutCase> {};

// Starts from a valid pair of 64 frames and applies one damage. The output must be zeroed as far
// as its damaged description still reaches, and the flag must stay false.
TEST_P(StreamGainUnusable, LeavesTheOutputSilentAndUnvalidated)
{
    StreamGain gain(1);
    Stereo in(L::split, 64, [](auto) { return 0.5f; });
    Stereo out(L::interleaved, 64, [](auto) { return 7.0f; });
    auto input = in.list();
    auto output = out.list();
    GetParam().damage(input, output);
    gain.render(input, output);
    // Walks the list as damaged, so a removed buffer is not examined and a shortened one only up
    // to its new size.
    for (const A::Buffer& buffer : output)
        for (std::uint32_t i = 0; buffer.data && i < buffer.byteSize / 4; ++i)
            EXPECT_EQ(static_cast<const float*>(buffer.data)[i], 0.0f) << i;
    EXPECT_FALSE(gain.validated.load());
}

// Undamaged, each mono input has 256 bytes and the stereo output 512. Taking 8 bytes off the
// output leaves 63 whole frames against 64, while taking 4 off cuts a frame in half.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamGainUnusable,
    ::testing::Values(LayoutCase{"no_input", [](auto& in, auto&) { in.clear(); }},
                      LayoutCase{"no_output", [](auto&, auto& out) { out.clear(); }},
                      LayoutCase{"output_frames_differ", [](auto&, auto& out) { out[0].byteSize -= 8; }},
                      LayoutCase{"input_frames_differ_between_channels", [](auto& in, auto&) { in[0].byteSize -= 4; }},
                      LayoutCase{"lone_mono_input", [](auto& in, auto&) { in.erase(in.begin()); }},
                      LayoutCase{"input_data_missing", [](auto& in, auto&) { in[1].data = nullptr; }},
                      LayoutCase{"input_misaligned",
                                 [](auto& in, auto&) { in[0].data = static_cast<char*>(in[0].data) + 2; }},
                      LayoutCase{"three_channels",
                                 [](auto&, auto& out) {
                                     out[0].channels = 3;
                                     // 21 frames of three floats are 252 bytes: whole frames that
                                     // fit into the real 512, so the channel count is what makes
                                     // the layout unusable.
                                     out[0].byteSize = 3 * 4 * 21;
                                 }},
                      LayoutCase{"interleaved_size_not_whole_frames", [](auto&, auto& out) { out[0].byteSize -= 4; }},
                      LayoutCase{"empty_buffer", [](auto& in, auto&) { in[1].byteSize = 0; }},
                      LayoutCase{"partner_of_the_last_mono_is_stereo", [](auto& in, auto&) { in[0].channels = 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Any buffer list the HAL could hand over, however odd (within the storage it points into): the
// output stays finite and never louder than the input, and nothing is touched out of bounds.
TEST(StreamGain, SurvivesThousandsOfOddBufferLists)
{
    // A fixed seed gives the same lists on every run, so the round number in a failure message can
    // be reproduced.
    std::mt19937 random(30);
    auto below = [&](std::uint32_t n) { return std::uint32_t(random() % n); };
    std::vector<float> storage(4096);
    for (int round = 0; round < 5000; ++round) {
        // Refilled each round because render() writes into the same storage. It puts NaN and
        // infinity into the output area too, so a buffer render() failed to write can show up.
        for (float& sample : storage) {
            const std::uint32_t pick = below(40);
            // Two picks of 40 give a value that is not finite; the others give -1 to 1 in steps of
            // 0.001.
            sample = pick == 0 ? nan : pick == 1 ? inf : float(below(2001)) / 1000 - 1;
        }
        auto makeList = [&](std::size_t base) {
            std::vector<A::Buffer> list(below(4));
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::uint32_t channels = below(4);
                const std::uint32_t bytes = below(256);
                // Every buffer has a slot of 256 floats, or 1024 bytes, and uses at most 255 bytes
                // plus the shift of 2. Three slots from 0 and three from 2048 therefore never
                // overlap.
                char* data = reinterpret_cast<char*>(storage.data() + base + i * 256) + (below(8) == 0 ? 2 : 0);
                list[i] = {channels, bytes, below(10) == 0 ? nullptr : data};
            }
            return list;
        };
        auto input = makeList(0);
        auto output = makeList(2048);
        StreamGain gain(float(below(101)) / 100);
        // About half of the rounds render during a ramp, the others at a steady level.
        if (below(2))
            gain.setLevel(float(below(101)) / 100);
        gain.render(input, output);
        for (const A::Buffer& buffer : output) {
            // Null buffers have nothing to read, and misaligned ones can't be read as floats.
            if (!buffer.data || reinterpret_cast<std::uintptr_t>(buffer.data) % 4 != 0)
                continue;
            for (std::uint32_t i = 0; i < buffer.byteSize / 4; ++i) {
                const float sample = static_cast<const float*>(buffer.data)[i];
                // Finite inputs stay within 1 and the gain never exceeds 1, so any larger sample
                // means something was amplified, added up or left unwritten.
                ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) <= 1.0f) << "round " << round;
            }
        }
    }
}

} // namespace
