// What the X server itself says of the game's window, for what SDL's own
// account gets wrong on a desktop without a window manager (a kiosk, a
// game-mode session): there SDL takes a fullscreen request for done though
// nobody carries it out, and places its message box by the window's
// position counted twice. SDL learns a window's size from the events a
// window manager's changes bring; these ask the server. Where the window is
// not on X (Windows, Wayland, a web page) nothing is known.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

namespace velmorine {

struct X11WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const X11WindowSize&) const = default;
};

// The window's size as the X server has it now; nothing where the window
// is not on X.
std::optional<X11WindowSize> QueryX11WindowSize(SDL_Window* window);

// False on an X display where no window manager takes windows to
// fullscreen (none runs, or the one that runs does not say it can): there
// the engine has to cover the display with the window itself. True
// elsewhere.
bool WindowManagerTakesFullscreen(SDL_Window* window);

// While it lives, where no window manager runs, a dialog box that a program
// maps for the window (SDL's message box) is shown centred across the
// window, a third of the way down, where SDL means to place it. Where a
// window manager runs it places the box; where the window is not on X this
// does nothing.
class X11DialogPlacement {
  public:
    explicit X11DialogPlacement(SDL_Window* parent);
    ~X11DialogPlacement();
    X11DialogPlacement(const X11DialogPlacement&) = delete;
    X11DialogPlacement& operator=(const X11DialogPlacement&) = delete;

    struct Watch;

  private:
    std::unique_ptr<Watch> watch_;
};

}  // namespace velmorine
