// For the benchmarks: the engine's sprite draws made directly with the SDL
// renderer, on the same kind of off-screen software target as the headless
// mode, with no engine code between. Lives here because SDL stays inside
// the engine's folder.
#pragma once

#include <memory>
#include <vector>

#include "velmorine/core/Geometry.h"
#include "velmorine/core/Image.h"

namespace velmorine {

struct ReferenceDraw {
    Rect source;
    Rect destination;
    bool mirror = false;
};

class SdlReferenceDraw {
  public:
    explicit SdlReferenceDraw(const Image& picture);
    ~SdlReferenceDraw();
    SdlReferenceDraw(const SdlReferenceDraw&) = delete;
    SdlReferenceDraw& operator=(const SdlReferenceDraw&) = delete;

    // One frame: clear, every draw, present.
    void Frame(const std::vector<ReferenceDraw>& draws);

  private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace velmorine
