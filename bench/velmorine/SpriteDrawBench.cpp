// The engine's cost per frame drawing N sprites in headless mode, beside the
// same draws made directly with the SDL renderer in the same run, and N
// sprites wholly off the screen, which the engine must cull before SDL.
//
//   build/default/bench/velmorine_sprite_bench
//
// Each frame is: clear, N draws of a 64x64 frame of a colour-keyed two-frame
// strip, stretched to 48x48 and every other one mirrored, present.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "velmorine/Backend.h"
#include "velmorine/Textures.h"
#include "velmorine/core/Image.h"
#include "velmorine/core/SpriteFrames.h"
#include "velmorine/sdl/SdlReferenceDraw.h"

namespace velmorine {
namespace {

struct Sprite {
    int32_t x, y;
    bool mirror;
};

Image MakeStrip() {
    Image image;
    image.width = 128;
    image.height = 64;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const bool key = (x / 8 + y / 8) % 3 == 0;
            image.pixels.push_back(key ? 0xFF0000FFu
                                       : 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 4));
        }
    }
    ApplyTransparentColour(image, 0xFF0000);
    return image;
}

// A fixed pseudo-random spread, the same for both sides.
std::vector<Sprite> Spread(int64_t count, bool offScreen) {
    std::vector<Sprite> sprites;
    uint32_t state = 12345;
    auto next = [&](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return int32_t((state >> 8) % range);
    };
    for (int64_t i = 0; i < count; ++i) {
        if (offScreen) {
            sprites.push_back({-2000 - next(5000), next(480), (i & 1) != 0});
        } else {
            sprites.push_back({next(640 + 48) - 48, next(480 + 48) - 48, (i & 1) != 0});
        }
    }
    return sprites;
}

void EngineFrames(benchmark::State& state, bool offScreen) {
    auto backend = MakeSdlHeadlessBackend();
    std::string error;
    BackendOptions options;
    if (!backend->Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TextureStore textures;
    const uint32_t strip = textures.Add(MakeStrip());
    const auto sprites = Spread(state.range(0), offScreen);
    for (auto _ : state) {
        backend->ClearFrame();
        for (const Sprite& s : sprites) {
            textures.DrawFrame(*backend, strip, s.x, s.y, 48, 48, 2, 1, 2, s.mirror);
        }
        backend->Present();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DirectSdlFrames(benchmark::State& state, bool offScreen) {
    SdlReferenceDraw sdl(MakeStrip());
    std::vector<ReferenceDraw> draws;
    const Rect source = *SpriteFrameSource(128, 64, 2, 1, 2);
    for (const Sprite& s : Spread(state.range(0), offScreen)) {
        draws.push_back({source, Rect{s.x, s.y, 48, 48}, s.mirror});
    }
    for (auto _ : state) {
        sdl.Frame(draws);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EngineSprites(benchmark::State& state) {
    EngineFrames(state, false);
}
void BM_DirectSdlSprites(benchmark::State& state) {
    DirectSdlFrames(state, false);
}
void BM_EngineSpritesOffScreen(benchmark::State& state) {
    EngineFrames(state, true);
}
void BM_DirectSdlSpritesOffScreen(benchmark::State& state) {
    DirectSdlFrames(state, true);
}

BENCHMARK(BM_EngineSprites)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSdlSprites)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSpritesOffScreen)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSdlSpritesOffScreen)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmorine

BENCHMARK_MAIN();
