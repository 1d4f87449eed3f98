// The limiter's cost per frame: the constant-time window it uses beside the
// rescan of all its held frames for every frame that it replaced, on a
// device buffer of loud noise (the gain moving all the time).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tests/velmorine_audio/RescanLimiter.h"
#include "velmorine/audio/Limiter.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kBufferFrames = 1024;

std::vector<float> LoudNoise() {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> level(-3.0f, 3.0f);
    std::vector<float> stereo(2 * kBufferFrames);
    for (float& v : stereo) {
        v = level(random);
    }
    return stereo;
}

template <typename AnyLimiter>
void PerFrame(benchmark::State& state) {
    const std::vector<float> noise = LoudNoise();
    std::vector<float> buffer(noise.size());
    AnyLimiter limiter(kRate);
    for (auto _ : state) {
        buffer = noise;
        limiter.Process(buffer.data(), kBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBufferFrames));
    state.counters["ns/frame"] =
        benchmark::Counter(double(state.iterations()) * kBufferFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Window(benchmark::State& state) {
    PerFrame<velmorine::audio::Limiter>(state);
}
void Rescan(benchmark::State& state) {
    PerFrame<velmorine::testing::RescanLimiter>(state);
}

BENCHMARK(Window);
BENCHMARK(Rescan);

}  // namespace

BENCHMARK_MAIN();
