// The SDL backend. In a window the game's 640x480 frame is drawn into a
// target texture, which each present scales into the window with the aspect
// ratio kept (black bars on the sides or at the top and bottom). Headless,
// a software renderer draws straight into a 640x480 surface in memory.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "velmorine/Backend.h"
#include "velmorine/core/QuietStandardError.h"
#include "velmorine/sdl/WindowIcon.h"

namespace velmorine {
namespace {

// On a machine with no display SDL may still start, with a video driver that
// shows nothing (an off-screen or dummy one): a game window opened there
// would run unseen and never end. Such a driver counts as no display unless
// it was asked for by name. Returns its name, or null for a real display.
const char* InvisibleVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || (requested != nullptr && *requested != '\0')) {
        return nullptr;
    }
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcmp(driver, invisible) == 0) {
            return invisible;
        }
    }
    return nullptr;
}

// On a Unix desktop a session names its display in the environment. Without
// one, SDL's drivers would only fail one by one (some of them noisily on
// standard error) or fall back to an invisible one, so the engine says so
// at once, unless a driver was asked for by name.
bool NoDesktopSession() {
#if defined(__unix__) && !defined(__ANDROID__)
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && *value != '\0';
    };
    return !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

void TapMouseButton(InputSource& device, Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            device.TapButton(MouseButton::kLeft);
            break;
        case SDL_BUTTON_RIGHT:
            device.TapButton(MouseButton::kRight);
            break;
        case SDL_BUTTON_MIDDLE:
            device.TapButton(MouseButton::kMiddle);
            break;
        default:
            break;
    }
}

// The display the environment names, for a message: " on display :1".
std::string NamedDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::string(" on display ") + value;
        }
    }
    return {};
}

class SdlBackend final : public Backend {
  public:
    ~SdlBackend() override { Close(); }

    bool Open(const BackendOptions& options, std::string* error) override;
    void Close() override;
    bool PollEvents(InputState& input) override;
    void ClearFrame() override;
    BackendTexture CreateTexture(const Image& image) override;
    void Draw(BackendTexture texture, const Rect& source, const RectF& destination, bool mirror,
              Rgba tint) override;
    void FillRect(const Rect& rect, Rgba colour) override;
    bool ReadFrame(Image& frame) override;
    void Present() override;
    bool PresentWaitsForVsync() const override { return vsync_; }
    double WallClockMs() const override;
    void SleepMs(double ms) override;

  private:
    bool OpenHeadless(std::string* error);
    bool OpenWindow(const BackendOptions& options, std::string* error);
    void ToggleFullscreen();
    void UpdateMouse(InputState& input);
    void UseFrameTarget();

    bool headless_ = false;
    bool videoStarted_ = false;
    bool vsync_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;      // headless frame
    SDL_Texture* frameTarget_ = nullptr;  // windowed frame
    bool cursorShown_ = true;
    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel's alpha is 255
    };
    std::vector<Texture> textures_;  // handle - 1
    // Keys that toggled fullscreen stay hidden from the game until released.
    std::vector<SDL_Scancode> swallowed_;
};

bool SdlBackend::Open(const BackendOptions& options, std::string* error) {
    Close();
    headless_ = options.headless;
    return headless_ ? OpenHeadless(error) : OpenWindow(options, error);
}

bool SdlBackend::OpenHeadless(std::string* error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) {
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (renderer_ == nullptr) {
        *error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    return true;
}

bool SdlBackend::OpenWindow(const BackendOptions& options, std::string* error) {
    if (NoDesktopSession()) {
        *error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    bool started = false;
    {
        // The display libraries say why each display they try fails (a
        // server that does not answer, a missing runtime folder); the user
        // gets the engine's one line instead.
        const QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    videoStarted_ = started;
    if (!started || InvisibleVideoDriver() != nullptr) {
        *error = "no window could be opened" + NamedDisplay();
        Close();
        return false;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        *error = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    SetWindowIcon(window_);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | vsync | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        *error = std::string("cannot create a renderer (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    frameTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     kScreenWidth, kScreenHeight);
    if (frameTarget_ != nullptr) {
        // The frame is scaled smoothly into the window; the game's pictures
        // keep hard pixel edges.
        SDL_SetTextureScaleMode(frameTarget_, SDL_ScaleModeLinear);
    }
    if (options.fullscreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return true;
}

void SdlBackend::Close() {
    // The cursor comes back while the video system that hid it still runs.
    if (!cursorShown_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorShown_ = true;
    }
    for (const Texture& t : textures_) {
        SDL_DestroyTexture(t.texture);
    }
    textures_.clear();
    if (frameTarget_ != nullptr) {
        SDL_DestroyTexture(frameTarget_);
        frameTarget_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    swallowed_.clear();
}

void SdlBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlBackend::PollEvents(InputState& input) {
    if (headless_) {
        return true;
    }
    bool open = true;
    InputSource& device = input.Device();
    // Presses since the last frame: one released again before now still
    // reaches the game, for one frame.
    device.ClearTaps();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            open = false;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            const SDL_Scancode code = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (code == SDL_SCANCODE_F11 ||
                (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
                ToggleFullscreen();
                swallowed_.push_back(code);
            } else {
                device.TapKey(int(code));
            }
        } else if (event.type == SDL_KEYUP) {
            std::erase(swallowed_, event.key.keysym.scancode);
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            TapMouseButton(device, event.button.button);
        }
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    device.keys.reset();
    for (int code = 0; code < std::min(count, kPhysicalKeyCount); ++code) {
        if (keys[code] != 0) {
            device.SetKey(code, true);
        }
    }
    for (SDL_Scancode code : swallowed_) {
        device.SetKey(int(code), false);
    }
    UpdateMouse(input);
    return open;
}

void SdlBackend::UpdateMouse(InputState& input) {
    int wx = 0;
    int wy = 0;
    const Uint32 buttons = SDL_GetMouseState(&wx, &wy);
    float lx = 0;
    float ly = 0;
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    InputSource& device = input.Device();
    device.mouse = Point{int32_t(std::floor(lx)), int32_t(std::floor(ly))};
    device.hasMouse = true;
    device.left = (buttons & SDL_BUTTON_LMASK) != 0;
    device.right = (buttons & SDL_BUTTON_RMASK) != 0;
    device.middle = (buttons & SDL_BUTTON_MMASK) != 0;
    // The game draws its own crosshair: no system cursor over the game's
    // picture, the usual one over the bars around it.
    const bool overGame = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_FOCUS) != 0 &&
                          kScreenRect.Contains(int64_t(std::floor(lx)), int64_t(std::floor(ly)));
    if (overGame == cursorShown_) {
        SDL_ShowCursor(overGame ? SDL_DISABLE : SDL_ENABLE);
        cursorShown_ = !overGame;
    }
}

void SdlBackend::UseFrameTarget() {
    if (frameTarget_ != nullptr && SDL_GetRenderTarget(renderer_) != frameTarget_) {
        SDL_SetRenderTarget(renderer_, frameTarget_);
    }
}

void SdlBackend::ClearFrame() {
    UseFrameTarget();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

BackendTexture SdlBackend::CreateTexture(const Image& image) {
    if (renderer_ == nullptr || image.IsEmpty()) {
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        return 0;
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                    [](uint32_t p) { return (p >> 24) == 0xFF; });
    textures_.push_back(Texture{texture, opaque});
    return BackendTexture(textures_.size());
}

void SdlBackend::Draw(BackendTexture handle, const Rect& source, const RectF& destination,
                      bool mirror, Rgba tint) {
    if (handle == 0 || handle > textures_.size()) {
        return;
    }
    const Texture& entry = textures_[handle - 1];
    SDL_Texture* texture = entry.texture;
    UseFrameTarget();
    // Pictures without transparent pixels are copied, not blended: the
    // software renderer copies faster than it blends.
    SDL_SetTextureBlendMode(
        texture, entry.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_Rect src{int(source.x), int(source.y), int(source.width), int(source.height)};
    const SDL_FRect dst{float(destination.x), float(destination.y), float(destination.width),
                        float(destination.height)};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlBackend::FillRect(const Rect& rect, Rgba colour) {
    UseFrameTarget();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    const SDL_Rect r{int(rect.x), int(rect.y), int(rect.width), int(rect.height)};
    SDL_RenderFillRect(renderer_, &r);
}

bool SdlBackend::ReadFrame(Image& frame) {
    frame.width = kScreenWidth;
    frame.height = kScreenHeight;
    frame.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0);
    if (headless_) {
        SDL_LockSurface(surface_);
        for (int y = 0; y < kScreenHeight; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                  size_t(y) * size_t(surface_->pitch));
            std::copy(row, row + kScreenWidth, frame.pixels.begin() + long(y) * kScreenWidth);
        }
        SDL_UnlockSurface(surface_);
        return true;
    }
    if (frameTarget_ == nullptr) {
        return false;
    }
    UseFrameTarget();
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                                kScreenWidth * 4) == 0;
}

void SdlBackend::Present() {
    if (headless_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    if (frameTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frameTarget_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

double SdlBackend::WallClockMs() const {
    return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void SdlBackend::SleepMs(double ms) {
    if (ms >= 1.0) {
        SDL_Delay(Uint32(ms));
    }
}

// SDL is shut down with the library, so that nothing of it outlives the
// library's code once the game releases it.
struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
} sdlShutdown;

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
    return std::make_unique<SdlBackend>();
}

}  // namespace velmorine
