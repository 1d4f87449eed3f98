// The game's fullscreen keys (F11, Alt+Enter). On the desktop they switch
// the window between the desktop's size and its own (sdl/WindowFullscreen.cpp);
// in a web page they take the page's fullscreen, the one its button takes,
// which keeps the page's controls and messages over the picture
// (web/PageFullscreen.cpp).
#pragma once

#include <SDL.h>

namespace velmorine {

void ToggleWindowFullscreen(SDL_Window* window);

}  // namespace velmorine
