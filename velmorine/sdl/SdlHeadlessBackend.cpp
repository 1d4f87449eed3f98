// The headless backend: no window and no devices but the pads the input
// script plugs in; a software renderer draws straight into a 640x480 surface
// in memory.
#include <algorithm>

#include "velmorine/sdl/SdlGamepads.h"
#include "velmorine/sdl/SdlRenderer.h"

namespace velmorine {
namespace {

class SdlHeadlessBackend final : public SdlRendererBackend {
  public:
    ~SdlHeadlessBackend() override { Close(); }

    bool Open(const BackendOptions& options, std::string* error) override;
    void Close() override;
    bool PollEvents(InputState&) override;
    // Reading uses up the noted presses and trigger peaks: a second call before the next
    // PollEvents() gives only what is still held.
    PadState ReadPads() override { return gamepads_.Read(); }
    bool ReadFrame(Image& frame) override;
    void Present() override { SDL_RenderPresent(renderer_); }
    bool PresentWaitsForVsync() const override { return false; }
    // Headless runs show the player nothing.
    void ShowMessage(const std::string&, const std::string&) override {}
    bool MessageOpen() const override { return false; }

  private:
    SDL_Surface* surface_ = nullptr;
    SdlGamepads gamepads_;
};

bool SdlHeadlessBackend::Open(const BackendOptions&, std::string* error) {
    Close();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) {
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    // One test covers both failures, since without a surface no renderer is asked for; Close()
    // then frees a surface that was made.
    if (renderer_ == nullptr) {
        *error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    // Pads that cannot be opened cost one line on standard error, and the run goes on without
    // them.
    OpenGamepads(gamepads_, /*virtualOnly=*/true);
    return true;
}

// Events go only to the pads. The result is true even after SDL_QUIT, which HandleEvent() passes
// over, so polling never ends a headless run.
bool SdlHeadlessBackend::PollEvents(InputState&) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        gamepads_.HandleEvent(event);
    }
    return true;
}

void SdlHeadlessBackend::Close() {
    gamepads_.Close();
    // The software renderer draws into the memory of surface_, so it goes before the surface does.
    CloseRenderer();
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

bool SdlHeadlessBackend::ReadFrame(Image& frame) {
    frame.width = kScreenWidth;
    frame.height = kScreenHeight;
    frame.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0);
    SDL_LockSurface(surface_);
    for (int y = 0; y < kScreenHeight; ++y) {
        // The pitch counts bytes and a row may be padded, so the step is taken on a byte pointer:
        // at a pitch of 2560, row 2 starts at byte 5120 and lands at pixel 1280 of the frame.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch));
        std::copy(row, row + kScreenWidth, frame.pixels.begin() + long(y) * kScreenWidth);
    }
    SDL_UnlockSurface(surface_);
    return true;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlHeadlessBackend() {
    return std::make_unique<SdlHeadlessBackend>();
}

}  // namespace velmorine
