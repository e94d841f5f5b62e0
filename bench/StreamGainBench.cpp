// The real-time render of a per-application volume route: one buffer of 512 stereo frames, as the
// device's I/O thread hands it over at 48 kHz. Each render starts a new 128-frame ramp (the worst
// case). Anchors in the same run: the buffer's period, which the render must stay well under
// (1 %), and a plain copy of the same samples. What the render allocates and locks is counted.

#include "RealTimeWatch.h"

#include "audio/StreamGain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace A = plat::AudioSystem;

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_StreamGainRender512StereoFrames(benchmark::State& state)
{
    constexpr std::uint32_t frames = 512;
    constexpr double sampleRate = 48000;
    constexpr int batch = 2000;
    std::vector<float> input(2 * frames), output(2 * frames);
    for (std::uint32_t f = 0; f < frames; ++f)
        input[2 * f] = input[2 * f + 1] = float(std::sin(f * 0.05));
    const std::uint32_t bytes = std::uint32_t(input.size() * sizeof(float));
    std::vector<A::Buffer> in{{2, bytes, input.data()}};
    std::vector<A::Buffer> out{{2, bytes, output.data()}};
    StreamGain gain(1);
    const float levels[] = {0.5f, 0.8f};

    std::vector<double> renders, copies;
    long allocations = 0, locks = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bench::RealTimeWatch::start();
        for (int i = 0; i < batch; ++i) {
            gain.setLevel(levels[i % 2]);
            gain.render(in, out);
            benchmark::ClobberMemory();
        }
        bench::RealTimeWatch::stop();
        renders.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          batch);
        allocations += bench::RealTimeWatch::allocations();
        locks += bench::RealTimeWatch::locks();

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) {
            std::memcpy(output.data(), input.data(), bytes);
            benchmark::ClobberMemory();
        }
        copies.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         batch);
    }
    const double period = frames / sampleRate * 1e9;
    const double render = median(renders);
    state.counters["render_ns"] = render;
    state.counters["period_ns"] = period;
    state.counters["period_ratio"] = render / period;
    state.counters["copy_ratio"] = render / median(copies);
    state.counters["allocations"] = double(allocations);
    state.counters["locks"] = double(locks);
    const long renderCount = long(renders.size()) * batch;
    state.SetLabel(
        (allocations == 0 && locks == 0 ? "allocation-free and lock-free over " : "ALLOCATES OR LOCKS over ") +
        std::to_string(renderCount) + " renders; " + std::to_string(render / period * 100).substr(0, 6) +
        " % of the period");
}
BENCHMARK(BM_StreamGainRender512StereoFrames)->Iterations(25)->Unit(benchmark::kMillisecond);

} // namespace
