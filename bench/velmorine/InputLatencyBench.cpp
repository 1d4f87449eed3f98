// How long a press takes to reach the screen: from a mouse click or a pad
// button to the end of the present of the first frame whose process
// procedure reads the left button as held (the frame that shows the shot in
// the game). The engine runs in a real window, paced at 60 frames a second;
// each press comes at a random moment of a frame, as a player's does, into
// SDL's queue as its drivers put it there: a click as a button event, a pad
// button as a new state of the pad that SDL reads when it polls its pads.
//
//   python3 tests/support/x_server.py build/default/bench/velmorine_input_latency_bench [presses]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "velmorine/FrameLoop.h"
#include "velmorine/core/ToolingConfig.h"
#include "velmorine/sdl/SdlVirtualPads.h"

namespace velmorine {
namespace {

bool g_seen = false;

void Process() {
    g_seen = FrameLoop::Instance().Input().IsVirtualKeyHeld(VirtualKey::LeftButton);
}

void PushMouseButton(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(SDL_GetMouseFocus());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    SDL_PushEvent(&event);
}

struct Device {
    const char* name;
    void (*press)(SdlVirtualPads&, bool down);
};

const Device kDevices[] = {
    {"mouse", [](SdlVirtualPads&,
                 bool down) { PushMouseButton(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP); }},
    {"pad", [](SdlVirtualPads& pads, bool down) { pads.SetButton(1, PadButton::kA, down); }},
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

int Run(int presses) {
    FrameLoop& loop = FrameLoop::Instance();
    loop.SkipLogo();
    loop.Register(ProcedureSlot::Process, Process);
    if (!loop.Start(ToolingConfigFromEnvironment())) {
        return 1;
    }
    SdlVirtualPads pads;
    pads.Attach(1);
    Backend& backend = *loop.ActiveBackend();
    for (int i = 0; i < 30; ++i) {  // the window settles, the pad is taken
        loop.Turn();
        loop.Pace();
    }
    std::uniform_real_distribution<double> phase(0.0, 1000.0 / 60.0);
    std::printf("%-6s %8s %8s %8s %8s %8s  (ms from the press to the end of the present)\n",
                "device", "mean", "median", "p95", "max", "frames");
    for (const Device& device : kDevices) {
        std::mt19937 random(1);  // the same moments for every device
        std::vector<double> latencies;
        double frames = 0;
        for (int n = 0; n < presses; ++n) {
            // Wait a random part of a frame after a present, then press.
            backend.SleepMs(phase(random));
            const double pressedAt = backend.WallClockMs();
            device.press(pads, true);
            int steps = 0;
            do {
                loop.Pace();
                loop.Turn();
                ++steps;
            } while (!g_seen && steps < 30);
            latencies.push_back(backend.WallClockMs() - pressedAt);
            frames += steps;
            device.press(pads, false);
            for (int i = 0; i < 4; ++i) {
                loop.Pace();
                loop.Turn();
            }
        }
        double sum = 0;
        for (double l : latencies) {
            sum += l;
        }
        std::printf("%-6s %8.2f %8.2f %8.2f %8.2f %8.2f\n", device.name,
                    sum / double(latencies.size()), Percentile(latencies, 0.5),
                    Percentile(latencies, 0.95), Percentile(latencies, 1.0),
                    frames / double(presses));
    }
    pads.Detach(1);
    loop.Finish();
    return 0;
}

}  // namespace
}  // namespace velmorine

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    return velmorine::Run(presses);
}
