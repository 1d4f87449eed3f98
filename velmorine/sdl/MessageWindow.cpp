#include "velmorine/sdl/MessageWindow.h"

namespace velmorine {

// A warning box in front of the game's window. Where the system cannot tie
// the box to that window it is shown on its own.
void ShowMessageWindow(SDL_Window* parent, const std::string& title, const std::string& text) {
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
