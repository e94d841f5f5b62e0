#include "input/PointerGesture.h"
#include "input/PointerReader.h"
#include "platform/sim/SimMultitouch.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// A realistic stream for one trackpad: three fingers settle, slide up and down, lift, tap again.
std::vector<PointerFrame> gestureStream()
{
    std::vector<PointerFrame> frames;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 5; ++i)
            frames.push_back({3, 0.5f, 0.3f});
        for (int i = 0; i < 40; ++i)
            frames.push_back({3, 0.5f + 0.001f * float(i % 3), 0.3f + 0.4f * std::sin(float(i) * 0.15f) * 0.5f});
        frames.push_back({0, 0, 0});
        frames.push_back({3, 0.5f, 0.5f});
        frames.push_back({3, 0.5f, 0.5f});
        frames.push_back({0, 0, 0});
    }
    return frames;
}

void BM_GestureSamplePerFrame(benchmark::State& state)
{
    const std::vector<PointerFrame> frames = gestureStream();
    PointerGesture gesture;
    double now = 1000;
    size_t i = 0;
    for (auto _ : state) {
        now += 0.008; // frames arrive at about 125 Hz
        auto outcome = gesture.sample(frames[i], now, 3, true, PointerGesture::Assignment::threeFingers,
                                      PointerGesture::Assignment::rightEdge);
        benchmark::DoNotOptimize(outcome);
        i = (i + 1) % frames.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GestureSamplePerFrame);

// The frame thread's share of a frame: condensing the contact records (post to the main queue excluded).
void BM_SummarizeSixteenContacts(benchmark::State& state)
{
    const auto records = plat::SimMultitouch::records(std::vector<plat::SimMultitouch::Contact>(16, {0.4f, 0.6f, 4}));
    for (auto _ : state) {
        auto frame = PointerReader::summarize(records.data(), 16);
        benchmark::DoNotOptimize(frame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SummarizeSixteenContacts);

} // namespace
