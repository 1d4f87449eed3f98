// The run in a web page. A page cannot block: StartEngine hands the frames
// to the browser, which calls a turn of the run for each of its animation
// frames, and never returns. The turn makes the steps due by then, 60 a
// second whatever the display's rate: on a display faster than 60 Hz most
// animation frames make none and draw nothing (the page shows the last
// frame again), on one of 30 Hz each makes two. When the game quits, the
// run finishes, the sound stops and the program ends, as it would through
// its own ending on the desktop (the page's process list holds the game
// alone); the page then shows the end. The browser draws no frames for a
// hidden tab: the clock stands still meanwhile, and the game goes on from
// where it was when the tab is shown.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "velmorine/FrameLoop.h"
#include "velmorine/audio/SoundSystem.h"

namespace velmorine {
namespace {

void PageFrame(void* loop) {
    auto& run = *static_cast<FrameLoop*>(loop);
    const bool goesOn = run.Turn();
    // What the page's tests and benchmarks count.
    EM_ASM({ Module['galleryStepCount'] = $0; }, double(run.Steps()));
    if (goesOn) {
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

bool FrameLoop::Run(const ToolingConfig& config) {
    if (!Start(config)) {
        return false;
    }
    emscripten_set_visibilitychange_callback(this, EM_FALSE, PageVisibilityChanged);
    SetWokenByDisplay(true);
    // A turn at each animation frame (0: at the display's rate); the call
    // unwinds the program's stack and does not return.
    emscripten_set_main_loop_arg(PageFrame, this, 0, 1);
    return true;
}

}  // namespace velmorine
