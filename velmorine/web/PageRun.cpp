// The run in a web page. A page cannot block: StartEngine hands the frames
// to the browser, which calls one step for each of its display frames, and
// never returns. When the game quits, the run finishes, the sound stops and
// the program ends, as it would through its own ending on the desktop (the
// page's process list holds the game alone); the page then shows the end.
// The browser draws no frames for a hidden tab: the clock stands still
// meanwhile, and the game goes on from where it was when the tab is shown.
#include <emscripten.h>
#include <emscripten/html5.h>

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

EM_BOOL PageVisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* loop) {
    static_cast<FrameLoop*>(loop)->SetHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

bool FrameLoop::Run() {
    if (!Start()) {
        return false;
    }
    emscripten_set_visibilitychange_callback(this, EM_FALSE, PageVisibilityChanged);
    // The browser paces the frames (0: at its display's rate); the call
    // unwinds the program's stack and does not return.
    emscripten_set_main_loop_arg(PageFrame, this, 0, 1);
    return true;
}

}  // namespace velmorine
