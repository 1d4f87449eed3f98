// The window's icon. The engine has no operation for it: it takes the icon
// of the program that runs it from where the platform keeps one, and shows
// its own when there is none.
#pragma once

#include <SDL.h>

namespace velmorine {

// Gives the window the program's icon, or the engine's own.
void SetWindowIcon(SDL_Window* window);

// The program's icon, read from where this platform keeps it; null when
// there is none or it cannot be read. (One definition per platform.)
SDL_Surface* LoadProgramIcon();

}  // namespace velmorine
