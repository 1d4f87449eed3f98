// A message to the player over the game's window. On the desktop it is the
// system's own message box (sdl/MessageWindow.cpp), which the call waits on;
// in a web page it is the page's message over the picture
// (web/PageMessage.cpp), open until the player closes it.
#pragma once

#include <SDL.h>

#include <string>

namespace velmorine {

void ShowMessageWindow(SDL_Window* parent, const std::string& title, const std::string& text);
bool MessageWindowOpen();

}  // namespace velmorine
