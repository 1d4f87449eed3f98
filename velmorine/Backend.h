// What the engine needs of a window system and renderer. Its two
// implementations, on SDL, live in sdl/: a window, and a headless one that
// draws into memory. Apart from them only the sound code (audio/) includes
// SDL, behind a seam of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velmorine/core/Colour.h"
#include "velmorine/core/Geometry.h"
#include "velmorine/core/Image.h"
#include "velmorine/core/InputScript.h"
#include "velmorine/core/InputState.h"
#include "velmorine/core/PadState.h"

namespace velmorine {

// What the window backend is opened with (the headless one needs none).
struct BackendOptions {
    std::string title;
    int32_t windowWidth = 640;  // the window's first size
    int32_t windowHeight = 480;
    bool fullscreen = false;  // start in desktop fullscreen
    bool vsync = true;        // wait for the display's refresh when it can
};

// A texture of the backend; 0 is none.
using BackendTexture = uint32_t;

class Backend {
  public:
    virtual ~Backend() = default;

    // On failure says why in one phrase.
    virtual bool Open(const BackendOptions& options, std::string* error) = 0;
    virtual void Close() = 0;

    // Reads the devices into input.Device(); returns false when the user
    // asked to close the window.
    virtual bool PollEvents(InputState& input) = 0;
    // What the gamepads hold, after PollEvents took or dropped pads; the
    // headless backend reads only the input script's pads.
    virtual PadState ReadPads() = 0;
    // Between two steps, where no step reads the devices: lets their events
    // gather for the next PollEvents (SDL looks at the gamepads only when
    // asked), so that a pad button pressed and let go in between is kept.
    virtual void GatherEvents() {}
    // The input script's pads, plugged into the devices this backend reads,
    // so that they reach the game as a pad plugged into the machine does;
    // null where the backend reads no pads. Called after Open, and released
    // before Close.
    virtual std::unique_ptr<ScriptedPads> MakeScriptedPads() = 0;

    // Fills the 640x480 frame with black.
    virtual void ClearFrame() = 0;
    virtual BackendTexture CreateTexture(const Image& image) = 0;
    // Draws source (pixels of the texture) stretched to destination (screen
    // pixels), flipped left to right when mirror is set, multiplied by the
    // colour and alpha of `tint` (white, opaque: unchanged).
    virtual void Draw(BackendTexture texture, const Rect& source, const RectF& destination,
                      bool mirror, Rgba tint) = 0;
    virtual void FillRect(const Rect& rect, Rgba colour) = 0;
    // The frame as drawn so far, 640x480.
    virtual bool ReadFrame(Image& frame) = 0;
    virtual void Present() = 0;

    // Shows the player a message over the game: in a window of the system
    // that the call waits on, or in the page, where it stays open after the
    // call until the player closes it. The headless backend shows nothing.
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
    // True while a message shown is still open.
    virtual bool MessageOpen() const = 0;

    // True when Present waits for the display's refresh.
    virtual bool PresentWaitsForVsync() const = 0;
    // Milliseconds of a monotonic wall clock.
    virtual double WallClockMs() const = 0;
    virtual void SleepMs(double ms) = 0;
};

std::unique_ptr<Backend> MakeSdlWindowBackend();
// No window and no devices but the input script's pads: a software renderer
// into a frame in memory.
std::unique_ptr<Backend> MakeSdlHeadlessBackend();

}  // namespace velmorine
