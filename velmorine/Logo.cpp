// The engine's own short logo, shown for about a second before the game
// starts unless the game asked for none: three bars that fade in and out.
// It runs its own frames before the run's first step, so a page (where
// nothing may block) does not see it; the game asks for none.
#include "velmorine/FrameLoop.h"

namespace velmorine {

void FrameLoop::ShowLogo() {
    constexpr int kFrames = 60;
    for (int frame = 1; frame <= kFrames && !quitAsked_; ++frame) {
        if (!backend_->PollEvents(input_)) {
            quitAsked_ = true;
            break;
        }
        const int fade = frame < kFrames / 2 ? frame : kFrames - frame;
        const auto level = uint8_t(fade * 255 / (kFrames / 2));
        backend_->ClearFrame();
        for (int bar = 0; bar < 3; ++bar) {
            const Rgba colour{uint8_t(level / (bar + 1)), uint8_t(level / 2), level, 255};
            backend_->FillRect(Rect{200 + bar * 30, 260 - bar * 40, 240 - bar * 60, 20}, colour);
        }
        backend_->Present();
        frame_ = uint64_t(frame);
        Pace();
    }
}

}  // namespace velmorine
