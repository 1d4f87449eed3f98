// The window's icon. The engine has no operation for it: it takes the icon
// of the program that runs it from where the platform keeps one, and shows
// its own when there is none.
#pragma once

#include <SDL.h>

namespace velmorine {

// Gives the window the program's icon, or the engine's own.
void SetWindowIcon(SDL_Window* window);

// Shows the program's icon in the window, from where this platform keeps
// it; false when there is none or it cannot be read. (One definition per
// platform.)
bool ShowProgramIcon(SDL_Window* window);

}  // namespace velmorine
