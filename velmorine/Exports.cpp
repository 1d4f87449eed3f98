// The engine's C entry points. Each forwards to the module that owns what it
// does; unknown handles and null texts or names do nothing.
#include <cstdint>

#include "velmorine/ExportedOperations.h"
#include "velmorine/FrameLoop.h"
#include "velmorine/core/ToolingConfig.h"

using velmorine::FrameLoop;

namespace {

// The loop is a function-local static, built on first use, so the host can register procedures and
// set parameters before StartEngine.
FrameLoop& Loop() {
    return FrameLoop::Instance();
}

}  // namespace

VELMORINE_EXPORT uint8_t DLL_ver(void) {
    return 1;
}

// A slot outside the table is ignored, a second call replaces the first, and a null procedure
// empties the slot, which the loop then skips.
VELMORINE_EXPORT void RegProcedure(int32_t slot, void (*proc)(void)) {
    Loop().Register(slot, proc);
}

// Has to come before StartEngine, since the flag is looked at while the run starts.
VELMORINE_EXPORT void PleaseNoLogo(void) {
    Loop().SkipLogo();
}

// Only stores the values; they are read when a run starts, so a call during a run leaves that run
// as it is. A size other than the fixed screen size just prints a notice.
VELMORINE_EXPORT void SetEngineInitParametrs(int32_t width, int32_t height, int32_t bitsPerPixel,
                                             int32_t p4, int32_t p5, int32_t p6, int32_t p7,
                                             int32_t p8) {
    (void)bitsPerPixel;  // frames are always 32-bit
    (void)p6;
    (void)p7;
    (void)p8;
    velmorine::InitParameters p;
    p.width = width;
    p.height = height;
    p.fullscreen = p4 != 0;
    p.vsync = p5 != 0;
    Loop().SetInitParameters(p);
}

VELMORINE_EXPORT uint8_t StartEngine(void) {
    // The switches are read once, here; the run keeps them to its end.
    return Loop().Run(velmorine::ToolingConfigFromEnvironment()) ? 1 : 0;
}

// Only raises a flag: a step under way still runs its timers, draws and presents before the run
// ends. Starting a run clears the flag, so a call made before StartEngine has no effect.
VELMORINE_EXPORT void QuitEngine(void) {
    Loop().Quit();
}

VELMORINE_EXPORT uint32_t LoadTextureFromFile(const char* file, int32_t flags,
                                              int32_t transparentColour) {
    (void)flags;
    // The cast keeps the bit pattern: -1 arrives as 0xFFFFFFFF.
    return Loop().Textures().Load(file, uint32_t(transparentColour));
}

VELMORINE_EXPORT uint32_t LoadFontFromFile(const char* file) {
    return Loop().Fonts().Load(file);
}

VELMORINE_EXPORT uint32_t AddTimer(int32_t interval, void (*proc)(void)) {
    // Engine time stands still within a step, so timers added in the same step count from the same
    // moment; in the start-up procedure that is 0.
    return Loop().Timers().Add(interval, proc, Loop().Now());
}

VELMORINE_EXPORT void EnableTimer(uint32_t timer) {
    Loop().Timers().Enable(timer, Loop().Now());
}

VELMORINE_EXPORT void DisableTimer(uint32_t timer) {
    Loop().Timers().Disable(timer);
}

VELMORINE_EXPORT void SetTimerInterval(uint32_t timer, int32_t interval) {
    Loop().Timers().SetInterval(timer, interval, Loop().Now());
}

// The frame is cleared before the draw procedure runs; these two only mark
// the drawing and need do nothing more.
VELMORINE_EXPORT void Begin2D(void) {}

VELMORINE_EXPORT void End2D(void) {}

VELMORINE_EXPORT void DrawTexture2D_Simple(uint32_t texture, int32_t x, int32_t y, int32_t width,
                                           int32_t height, int32_t p6, int32_t p7) {
    (void)p6;
    (void)p7;
    // There is no backend between runs, and the call then does nothing. Anything drawn outside the
    // draw procedure is wiped when the step clears the frame.
    if (velmorine::Backend* backend = Loop().ActiveBackend()) {
        Loop().Textures().DrawWhole(*backend, texture, x, y, width, height);
    }
}

VELMORINE_EXPORT void DrawSprite2D_Simple(uint32_t texture, int32_t x, int32_t y, int32_t width,
                                          int32_t height, int32_t framesAcross, int32_t framesDown,
                                          int32_t frame, uint8_t mirror, int32_t p10) {
    (void)p10;
    if (velmorine::Backend* backend = Loop().ActiveBackend()) {
        Loop().Textures().DrawFrame(*backend, texture, x, y, width, height, framesAcross,
                                    framesDown, frame, mirror != 0);
    }
}

VELMORINE_EXPORT void DrawText2D(uint32_t font, int32_t x, int32_t y, const char* text,
                                 uint32_t colour, int32_t alpha, double scale) {
    if (velmorine::Backend* backend = Loop().ActiveBackend()) {
        Loop().Fonts().Draw(*backend, font, x, y, text, colour, alpha, scale);
    }
}

// Input is gathered at the start of a step, before the process procedure, and includes what the
// script and pads hold.
VELMORINE_EXPORT uint8_t IsKeyPressed(int32_t virtualKey) {
    return Loop().Input().IsVirtualKeyHeld(virtualKey) ? 1 : 0;
}

VELMORINE_EXPORT uint8_t IsLeftMouseButtonPressed(void) {
    return Loop().Input().IsButtonHeld(velmorine::MouseButton::kLeft) ? 1 : 0;
}

VELMORINE_EXPORT uint8_t IsRightMouseButtonPressed(void) {
    return Loop().Input().IsButtonHeld(velmorine::MouseButton::kRight) ? 1 : 0;
}

// The caller provides room for two 32-bit integers, x first and then y; a null pointer is ignored.
VELMORINE_EXPORT void GetMousePos(int32_t* point) {
    if (point == nullptr) {
        return;
    }
    const velmorine::Point p = Loop().Input().MousePosition();
    point[0] = p.x;
    point[1] = p.y;
}
