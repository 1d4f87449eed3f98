// What the window and the headless backends share: an SDL renderer, the
// textures made with it, drawing, and the clock. Each backend makes its own
// renderer (one into a window's frame texture, one into memory) and says
// where drawing goes. Both read the input script's pads.
#pragma once

#include <SDL.h>

#include "velmorine/Backend.h"
#include "velmorine/core/HandleStore.h"

namespace velmorine {

class SdlRendererBackend : public Backend {
  public:
    // SDL's virtual joysticks (SdlVirtualPads.h), which both backends'
    // gamepads take as they take a pad plugged in.
    std::unique_ptr<ScriptedPads> MakeScriptedPads() override;
    void ClearFrame() override;
    BackendTexture CreateTexture(const Image& image) override;
    void Draw(BackendTexture texture, const Rect& source, const RectF& destination, bool mirror,
              Rgba tint) override;
    void FillRect(const Rect& rect, Rgba colour) override;
    double WallClockMs() const override;
    void SleepMs(double ms) override;

  protected:
    // Makes the renderer draw into the game's frame, before each drawing.
    virtual void UseFrameTarget() {}
    // Destroys the textures and the renderer.
    void CloseRenderer();

    SDL_Renderer* renderer_ = nullptr;

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel's alpha is 255
    };
    HandleStore<Texture> textures_;
};

}  // namespace velmorine
