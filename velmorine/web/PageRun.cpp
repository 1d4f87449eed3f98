// The run in a web page. A page cannot block: StartEngine hands the frames
// to the browser, which calls one step for each of its display frames, and
// never returns. When the game quits, the run finishes, the sound stops and
// the program ends, as it would through its own ending on the desktop (the
// page's process list holds the game alone); the page then shows the end.
#include <emscripten.h>

#include "velmorine/FrameLoop.h"
#include "velmorine/audio/SoundSystem.h"

namespace velmorine {
namespace {

void PageFrame(void* loop) {
    auto& run = *static_cast<FrameLoop*>(loop);
    if (run.Step()) {
        return;
    }
    emscripten_cancel_main_loop();
    run.Finish();
    audio::Shutdown();
    emscripten_force_exit(0);
}

}  // namespace

bool FrameLoop::Run() {
    if (!Start()) {
        return false;
    }
    // The browser paces the frames (0: at its display's rate); the call
    // unwinds the program's stack and does not return.
    emscripten_set_main_loop_arg(PageFrame, this, 0, 1);
    return true;
}

}  // namespace velmorine
