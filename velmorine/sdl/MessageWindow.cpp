#include "velmorine/sdl/MessageWindow.h"

#include "velmorine/sdl/X11Window.h"

namespace velmorine {

// A warning box in front of the game's window. Where the system cannot tie
// the box to that window it is shown on its own. SDL's box on X counts the
// window's place on the screen twice when no window manager has framed the
// window: there it is moved to stand on the window.
void ShowMessageWindow(SDL_Window* parent, const std::string& title, const std::string& text) {
    const X11DialogPlacement placement(parent);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), parent) !=
            0 &&
        parent != nullptr) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
    }
}

// The box is closed by the time ShowMessageWindow returns.
bool MessageWindowOpen() {
    return false;
}

}  // namespace velmorine
