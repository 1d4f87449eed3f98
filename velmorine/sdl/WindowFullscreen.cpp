/*
 * Flips the window using SDL's own flags, keeping no state; the mask matches exclusive fullscreen
 * too.
 */
#include "velmorine/sdl/WindowFullscreen.h"

namespace velmorine {

void ToggleWindowFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace velmorine
