// The window backend. When the window's drawing surface is larger or
// smaller than the game's 640x480, the frame is drawn into a target texture,
// which each present scales smoothly into the window with the aspect ratio
// kept (black bars on the sides or at the top and bottom). When it is the
// frame's own size, as the window opens, that copy would only repeat the
// frame pixel for pixel, at the price of a second pass over every pixel
// (with a renderer that draws in software, two fifths of the frame's cost):
// the frame is then drawn straight into the window.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "velmorine/core/QuietStandardError.h"
#include "velmorine/sdl/MessageWindow.h"
#include "velmorine/sdl/RestingPointer.h"
#include "velmorine/sdl/SdlGamepads.h"
#include "velmorine/sdl/SdlRenderer.h"
#include "velmorine/sdl/WindowFullscreen.h"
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
// at once, unless a driver was asked for by name. (A web page, which the
// compiler counts as Unix too, always has its canvas.)
bool NoDesktopSession() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && *value != '\0';
    };
    return !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// A desktop window can be resized, and its drawing surface follows its size
// on the screen. In a page the canvas' drawing buffer stays at the game's
// own 640x480, whatever the window, and the page scales the picture
// (page.css): a larger window then costs the browser a smooth scale, not a
// larger frame to draw. SDL maps the pointer from the canvas' size on the
// page into the buffer.
struct WindowShape {
    int width;
    int height;
    Uint32 flags;
};

WindowShape ShapeOfWindow(const BackendOptions& options) {
#if defined(__EMSCRIPTEN__)
    (void)options;
    return {kScreenWidth, kScreenHeight, 0};
#else
    return {options.windowWidth, options.windowHeight,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI};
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

class SdlWindowBackend final : public SdlRendererBackend {
  public:
    ~SdlWindowBackend() override { Close(); }

    bool Open(const BackendOptions& options, std::string* error) override;
    void Close() override;
    bool PollEvents(InputState& input) override;
    PadState ReadPads() override { return gamepads_.Read(); }
    void GatherEvents() override { SDL_PumpEvents(); }
    bool ReadFrame(Image& frame) override;
    void Present() override;
    bool PresentWaitsForVsync() const override { return vsync_; }
    void ShowMessage(const std::string& title, const std::string& text) override {
        // The player needs a pointer for the message's button; the next
        // frame hides it again over the picture.
        if (!cursorShown_) {
            SDL_ShowCursor(SDL_ENABLE);
            cursorShown_ = true;
        }
        ShowMessageWindow(window_, title, text);
    }
    bool MessageOpen() const override { return MessageWindowOpen(); }

    void ClearFrame() override;

  private:
    void UseFrameTarget() override;
    void UpdateMouse(InputState& input);

    bool videoStarted_ = false;
    bool vsync_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Texture* frameTarget_ = nullptr;
    // Chosen as each frame is cleared: the window's drawing surface is
    // 640x480, and the frame is drawn straight into it, not into
    // frameTarget_ (also when there is none).
    bool windowIsFrameSize_ = false;
    bool drawnInWindow_ = false;
    bool cursorShown_ = true;
    // No pointer has moved over the picture yet, on a screen where the aim
    // stands at the picture's middle until one does (RestingPointer.h).
    bool pointerAtRest_ = false;
    WindowFullscreenState fullscreen_;
    // Keys that toggled fullscreen stay hidden from the game until released.
    std::vector<SDL_Scancode> swallowed_;
    SdlGamepads gamepads_;
};

bool SdlWindowBackend::Open(const BackendOptions& options, std::string* error) {
    Close();
    if (NoDesktopSession()) {
        *error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // On Windows the program's manifest makes it aware of each monitor's
    // scale. With this hint SDL sizes the window for that scale (640x480 at
    // 100 %, 960x720 at 150 %) and the frame is scaled into it as into any
    // window size; without it the window would shrink on scaled displays.
    // Elsewhere the hint does nothing.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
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
    const WindowShape shape = ShapeOfWindow(options);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, shape.width, shape.height, shape.flags);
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
        // keep hard pixel edges. Every pixel of the frame is opaque, so it
        // is copied, not blended.
        SDL_SetTextureScaleMode(frameTarget_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(frameTarget_, SDL_BLENDMODE_NONE);
    }
    if (options.fullscreen) {
        EnterWindowFullscreen(window_, fullscreen_);
    }
    OpenGamepads(gamepads_, /*virtualOnly=*/false);
    pointerAtRest_ = PointerRestsAtMiddleUntilFirstMove();
    return true;
}

void SdlWindowBackend::Close() {
    // The cursor comes back while the video system that hid it still runs.
    if (!cursorShown_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorShown_ = true;
    }
    if (frameTarget_ != nullptr) {
        SDL_DestroyTexture(frameTarget_);
        frameTarget_ = nullptr;
    }
    gamepads_.Close();
    CloseRenderer();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    fullscreen_ = {};
    swallowed_.clear();
    pointerAtRest_ = false;
}

bool SdlWindowBackend::PollEvents(InputState& input) {
    bool open = true;
    InputSource& device = input.Device();
    // Presses since the last frame: one released again before now still
    // reaches the game, for one frame.
    device.ClearTaps();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The mouse moved, or a finger came down on the picture (SDL moves
        // its mouse there). A button pressed alone moves nothing: the page's
        // reload control presses the right one without a finger on the
        // picture.
        if (event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN) {
            pointerAtRest_ = false;
        }
        if (event.type == SDL_QUIT) {
            open = false;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            const SDL_Scancode code = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (code == SDL_SCANCODE_F11 ||
                (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
                ToggleWindowFullscreen(window_, fullscreen_);
                swallowed_.push_back(code);
            } else {
                device.TapKey(int(code));
            }
        } else if (event.type == SDL_KEYUP) {
            std::erase(swallowed_, event.key.keysym.scancode);
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            TapMouseButton(device, event.button.button);
        } else {
            gamepads_.HandleEvent(event);
        }
    }
    FollowWindowSize(window_, fullscreen_);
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

// A touch screen's first finger comes as the mouse too: SDL makes mouse
// events of touches, so it aims and holds the left button like the mouse.
void SdlWindowBackend::UpdateMouse(InputState& input) {
    int wx = 0;
    int wy = 0;
    const Uint32 buttons = SDL_GetMouseState(&wx, &wy);
    float lx = 0;
    float ly = 0;
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    InputSource& device = input.Device();
    device.mouse = pointerAtRest_ ? Point{kScreenWidth / 2, kScreenHeight / 2}
                                  : Point{int32_t(std::floor(lx)), int32_t(std::floor(ly))};
    device.hasMouse = true;
    device.SetButton(MouseButton::kLeft, (buttons & SDL_BUTTON_LMASK) != 0);
    device.SetButton(MouseButton::kRight, (buttons & SDL_BUTTON_RMASK) != 0);
    device.SetButton(MouseButton::kMiddle, (buttons & SDL_BUTTON_MMASK) != 0);
    // The game draws its own crosshair: no system cursor over the game's
    // picture, the usual one over the bars around it.
    const bool overGame = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_FOCUS) != 0 &&
                          kScreenRect.Contains(int64_t(std::floor(lx)), int64_t(std::floor(ly)));
    if (overGame == cursorShown_) {
        SDL_ShowCursor(overGame ? SDL_DISABLE : SDL_ENABLE);
        cursorShown_ = !overGame;
    }
}

void SdlWindowBackend::ClearFrame() {
    int width = 0;
    int height = 0;
    windowIsFrameSize_ = SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 &&
                         width == kScreenWidth && height == kScreenHeight;
    drawnInWindow_ = windowIsFrameSize_ || frameTarget_ == nullptr;
    SdlRendererBackend::ClearFrame();
}

void SdlWindowBackend::UseFrameTarget() {
    SDL_Texture* target = drawnInWindow_ ? nullptr : frameTarget_;
    if (SDL_GetRenderTarget(renderer_) != target) {
        SDL_SetRenderTarget(renderer_, target);
    }
}

bool SdlWindowBackend::ReadFrame(Image& frame) {
    frame.width = kScreenWidth;
    frame.height = kScreenHeight;
    frame.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0);
    if (drawnInWindow_ ? !windowIsFrameSize_ : frameTarget_ == nullptr) {
        return false;  // only a scaled copy of the frame is drawn
    }
    UseFrameTarget();
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                                kScreenWidth * 4) == 0;
}

void SdlWindowBackend::Present() {
    if (!drawnInWindow_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frameTarget_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlWindowBackend() {
    return std::make_unique<SdlWindowBackend>();
}

}  // namespace velmorine
