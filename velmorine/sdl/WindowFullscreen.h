// The game's fullscreen keys (F11, Alt+Enter). On the desktop they switch
// the window between the desktop's size and its own (sdl/WindowFullscreen.cpp);
// in a web page they take the page's fullscreen, the one its button takes,
// which keeps the page's controls and messages over the picture
// (web/PageFullscreen.cpp).
#pragma once

#include <SDL.h>

namespace velmorine {

// What the desktop keeps of the game's window between frames: where the
// window was before fullscreen, whether the engine itself made it cover
// the display (where no window manager does), and a size of the window
// that SDL has not caught up with.
struct WindowFullscreenState {
    SDL_Rect windowed{};
    bool covering = false;
    int unsettledWidth = 0;
    int unsettledHeight = 0;
    int unsettledFrames = 0;
};

void ToggleWindowFullscreen(SDL_Window* window, WindowFullscreenState& state);

// Fullscreen at the start, when the game asks for it.
void EnterWindowFullscreen(SDL_Window* window, WindowFullscreenState& state);

// Once a frame, after the window's events: the size SDL draws the window
// at follows the size the window has, whatever events did or did not bring
// the news of it.
void FollowWindowSize(SDL_Window* window, WindowFullscreenState& state);

}  // namespace velmorine
