// For the window-frame benchmark: a recorded draw list drawn by plain SDL
// calls, as a small SDL program would draw the same frames, with no engine
// code between: a window and the renderer SDL picks for it, the game's
// 640x480 as the renderer's logical size, every picture a texture of its
// own blended as SDL blends by default, one copy per draw. Lives here
// because SDL stays inside the engine's folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "velmorine/core/DrawRecording.h"

namespace velmorine {

class SdlPlainReplay {
  public:
    // A window of the given size; on failure Ok() is false and `error` says why.
    SdlPlainReplay(const DrawRecording& recording, int width, int height, std::string* error);
    ~SdlPlainReplay();
    SdlPlainReplay(const SdlPlainReplay&) = delete;
    SdlPlainReplay& operator=(const SdlPlainReplay&) = delete;

    bool Ok() const;
    // One frame: the window's events, clear, every draw, present.
    void Frame(const std::vector<RecordedDraw>& draws);
    // SDL's name of the render driver, and for the GL drivers, after a
    // frame, the GL renderer's own: "opengl: llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string RendererDescription() const;

  private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

// The same for the renderer of the window whose GL context is current
// (after a frame drawn into it); empty when no GL context is.
std::string CurrentRendererDescription();

}  // namespace velmorine
