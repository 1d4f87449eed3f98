// The game's fullscreen keys in a web page: the page's own fullscreen
// (web/page.js), of the element that holds the picture, the page's controls
// and its messages, rather than the canvas alone.
#include <emscripten.h>

#include "velmorine/sdl/WindowFullscreen.h"

namespace velmorine {
namespace {

EM_JS(void, TogglePageFullscreen, (), {
    if (Module["galleryToggleFullscreen"]) {
        Module["galleryToggleFullscreen"]();
    }
});

}  // namespace

void ToggleWindowFullscreen(SDL_Window*, WindowFullscreenState&) {
    TogglePageFullscreen();
}

void EnterWindowFullscreen(SDL_Window* window, WindowFullscreenState&) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The canvas' drawing buffer keeps the game's own size, whatever the page.
void FollowWindowSize(SDL_Window*, WindowFullscreenState&) {}

}  // namespace velmorine
