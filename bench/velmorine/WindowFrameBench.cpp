// What a frame in a window costs: a draw list recorded from the game
// (VELMORINE_RECORD_DRAWS) replayed at 60 frames a second through the
// engine's window backend, and through a plain SDL program drawing the same
// frames with the same renderer at the game's 640x480 logical size. Prints
// both side by side: the processor time (every thread of the process, the
// renderer's too) per 600 frames, which is ten seconds of play, and its
// share of a core.
//
// usage: velmorine_window_frame_bench RECORDING [--frames N] [--rounds R]
//                                     [--sizes 640x480,1280x960]
// The two take turns, R rounds of N frames each per window size, so that a
// machine whose speed drifts treats both alike. Under Xvfb Mesa draws in
// software (bench/velmorine/window-frame-bench.sh records and runs it).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "velmorine/Backend.h"
#include "velmorine/core/DrawRecording.h"
#include "velmorine/core/InputState.h"
#include "velmorine/core/ToolingConfig.h"
#include "velmorine/sdl/SdlPlainReplay.h"

namespace {

using velmorine::DrawRecording;
using velmorine::RecordedDraw;
using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Tally {
    double cpu = 0;
    double wall = 0;
    size_t frames = 0;
    void Add(const Tally& t) {
        cpu += t.cpu;
        wall += t.wall;
        frames += t.frames;
    }
};

// Plays frames [first, first + count) of the recording (around again past
// its end) through `frame`, one every 1/60 s, after `warmUp` frames that
// are not counted (the renderer compiles its shaders on first use).
template <typename FrameFn>
Tally Play(const DrawRecording& recording, size_t first, size_t count, size_t warmUp,
           FrameFn&& frame) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto& frames = recording.frames;
    auto due = Clock::now();
    for (size_t i = 0; i < warmUp; ++i) {
        frame(frames[(first + i) % frames.size()]);
        std::this_thread::sleep_until(due += period);
    }
    const double cpu0 = CpuSeconds();
    const auto wall0 = Clock::now();
    due = wall0;
    for (size_t i = 0; i < count; ++i) {
        frame(frames[(first + i) % frames.size()]);
        // Paced as the game is: the next frame is due 1/60 s after this one
        // was; a late frame starts a new beat.
        due += period;
        const auto now = Clock::now();
        if (now < due) {
            std::this_thread::sleep_until(due);
        } else {
            due = now;
        }
    }
    return Tally{CpuSeconds() - cpu0, std::chrono::duration<double>(Clock::now() - wall0).count(),
                 count};
}

class EnginePath {
  public:
    EnginePath(const DrawRecording& recording, int width, int height, std::string* error)
        : backend_(velmorine::MakeSdlWindowBackend()) {
        velmorine::BackendOptions options;
        options.title = "Engine";
        options.windowWidth = width;
        options.windowHeight = height;
        if (!backend_->Open(options, error)) {
            backend_.reset();
            return;
        }
        for (const velmorine::Image& image : recording.textures) {
            textures_.push_back(backend_->CreateTexture(image));
        }
    }
    ~EnginePath() {
        if (backend_) {
            backend_->Close();
        }
    }
    bool Ok() const { return backend_ != nullptr; }
    void Frame(const std::vector<RecordedDraw>& draws) {
        backend_->PollEvents(input_);
        backend_->ClearFrame();
        for (const RecordedDraw& d : draws) {
            if (d.kind == RecordedDraw::Kind::kFill) {
                backend_->FillRect(
                    velmorine::Rect{int64_t(d.destination.x), int64_t(d.destination.y),
                                    int64_t(d.destination.width), int64_t(d.destination.height)},
                    d.colour);
            } else {
                backend_->Draw(textures_[d.texture], d.source, d.destination, d.mirror, d.colour);
            }
        }
        backend_->Present();
    }

  private:
    std::unique_ptr<velmorine::Backend> backend_;
    std::vector<velmorine::BackendTexture> textures_;
    velmorine::InputState input_;
};

void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s RECORDING [--frames N] [--rounds R] [--sizes 640x480,1280x960]\n",
                 program);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(argv[0]);
        return 2;
    }
    size_t framesPerRound = 200;
    size_t rounds = 3;
    std::vector<velmorine::WindowSize> sizes = {{640, 480}, {1280, 960}};
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--frames" && std::atoi(value.c_str()) > 0) {
            framesPerRound = size_t(std::atoi(value.c_str()));
        } else if (option == "--rounds" && std::atoi(value.c_str()) > 0) {
            rounds = size_t(std::atoi(value.c_str()));
        } else if (option == "--sizes") {
            sizes.clear();
            for (size_t at = 0; at <= value.size();) {
                size_t comma = value.find(',', at);
                comma = comma == std::string::npos ? value.size() : comma;
                const auto size = velmorine::ParseWindowSize(value.substr(at, comma - at));
                if (!size) {
                    Usage(argv[0]);
                    return 2;
                }
                sizes.push_back(*size);
                at = comma + 1;
            }
        } else {
            Usage(argv[0]);
            return 2;
        }
    }
    if ((argc - 2) % 2 != 0) {
        Usage(argv[0]);
        return 2;
    }
    std::string error;
    const auto recording = velmorine::ReadDrawRecording(argv[1], &error);
    if (!recording || recording->frames.empty()) {
        std::fprintf(stderr, "%s\n", recording ? "the recording holds no frame" : error.c_str());
        return 1;
    }
    size_t draws = 0;
    size_t most = 0;
    size_t pixels = 0;
    for (const auto& frame : recording->frames) {
        draws += frame.size();
        most = std::max(most, frame.size());
    }
    for (const auto& texture : recording->textures) {
        pixels += texture.pixels.size();
    }
    std::printf(
        "Recording: %zu frames, %.1f draws a frame (at most %zu), %zu pictures of %.1f "
        "Mpixels\n",
        recording->frames.size(), double(draws) / double(recording->frames.size()), most,
        recording->textures.size(), double(pixels) / 1e6);

    const size_t warmUp = 30;
    bool described = false;
    for (const velmorine::WindowSize& size : sizes) {
        Tally engine;
        Tally plain;
        for (size_t round = 0; round < rounds; ++round) {
            const size_t first = round * framesPerRound;
            {
                EnginePath path(*recording, size.width, size.height, &error);
                if (!path.Ok()) {
                    std::fprintf(stderr, "engine's window: %s\n", error.c_str());
                    return 1;
                }
                engine.Add(Play(*recording, first, framesPerRound, warmUp,
                                [&](const auto& f) { path.Frame(f); }));
                if (!described) {
                    std::printf("Engine's renderer: %s\n",
                                velmorine::CurrentRendererDescription().c_str());
                }
            }
            {
                velmorine::SdlPlainReplay path(*recording, size.width, size.height, &error);
                if (!path.Ok()) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    return 1;
                }
                plain.Add(Play(*recording, first, framesPerRound, warmUp,
                               [&](const auto& f) { path.Frame(f); }));
                if (!described) {
                    std::printf("Plain SDL's renderer: %s\n", path.RendererDescription().c_str());
                    described = true;
                }
            }
        }
        const auto per600 = [](const Tally& t) { return t.cpu * 600.0 / double(t.frames); };
        const auto fps = [](const Tally& t) { return double(t.frames) / t.wall; };
        std::printf("\nWindow %dx%d, %zu rounds of %zu frames each:\n", size.width, size.height,
                    rounds, framesPerRound);
        std::printf("  %-22s %14s %14s %10s\n", "", "CPU s/600 fr.", "share of core", "frames/s");
        std::printf("  %-22s %14.2f %14.2f %10.1f\n", "engine's window frame", per600(engine),
                    engine.cpu / engine.wall, fps(engine));
        std::printf("  %-22s %14.2f %14.2f %10.1f\n", "plain SDL, same frames", per600(plain),
                    plain.cpu / plain.wall, fps(plain));
        std::printf("  engine / plain SDL: %.2f\n", per600(engine) / per600(plain));
        std::fflush(stdout);
    }
    return 0;
}
