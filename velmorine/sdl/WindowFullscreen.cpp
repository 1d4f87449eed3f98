// Fullscreen on the desktop. A window manager takes the window to the
// display's size on SDL's request and back again, and says so with events,
// by which SDL learns the window's new size. Without a window manager (a
// kiosk, a game-mode session on X) nobody carries the request out, yet SDL
// takes it for done and draws at the display's size into the unchanged
// window. There the engine moves the window over its display and sizes it
// to it by itself, which an X server without a window manager does at once,
// and moves it back afterwards. And whatever the events say, the size SDL
// draws at follows the size the X server gives for the window.
#include "velmorine/sdl/WindowFullscreen.h"

#include "velmorine/sdl/X11Window.h"

namespace velmorine {
namespace {

// Frames in a row with the same size of the window that SDL does not know,
// before SDL is told: by the second, every event the X server sent with
// the change has been read.
constexpr int kFramesForEvents = 2;
// Frames that a window manager is given to carry out a fullscreen request.
constexpr int kFramesForWindowManager = 60;

bool InSdlFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void CoverDisplay(SDL_Window* window, WindowFullscreenState& state) {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        return;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
    state.covering = true;
}

void Uncover(SDL_Window* window, WindowFullscreenState& state) {
    SDL_SetWindowSize(window, state.windowed.w, state.windowed.h);
    SDL_SetWindowPosition(window, state.windowed.x, state.windowed.y);
    SDL_SetWindowBordered(window, SDL_TRUE);
    state.covering = false;
}

}  // namespace

void EnterWindowFullscreen(SDL_Window* window, WindowFullscreenState& state) {
    SDL_GetWindowPosition(window, &state.windowed.x, &state.windowed.y);
    SDL_GetWindowSize(window, &state.windowed.w, &state.windowed.h);
    state.unsettledFrames = 0;
    if (WindowManagerTakesFullscreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        CoverDisplay(window, state);
    }
}

void ToggleWindowFullscreen(SDL_Window* window, WindowFullscreenState& state) {
    if (state.covering) {
        Uncover(window, state);
    } else if (InSdlFullscreen(window)) {
        SDL_SetWindowFullscreen(window, 0);
    } else {
        EnterWindowFullscreen(window, state);
        return;
    }
    state.unsettledFrames = 0;
}

void FollowWindowSize(SDL_Window* window, WindowFullscreenState& state) {
    const std::optional<X11WindowSize> real = QueryX11WindowSize(window);
    if (!real) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (real->width == width && real->height == height) {
        state.unsettledFrames = 0;
        return;
    }
    if (state.unsettledFrames == 0 || real->width != state.unsettledWidth ||
        real->height != state.unsettledHeight) {
        state.unsettledWidth = real->width;
        state.unsettledHeight = real->height;
        state.unsettledFrames = 1;
        return;
    }
    ++state.unsettledFrames;
    if (!InSdlFullscreen(window)) {
        if (state.unsettledFrames >= kFramesForEvents) {
            SDL_SetWindowSize(window, real->width, real->height);
            state.unsettledFrames = 0;
        }
    } else if (state.unsettledFrames >= kFramesForWindowManager) {
        // The window manager has not made the window fullscreen, and while
        // SDL counts it fullscreen it goes on drawing at the display's size:
        // the engine covers the display itself.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, real->width, real->height);
        CoverDisplay(window, state);
        state.unsettledFrames = 0;
    }
}

}  // namespace velmorine
