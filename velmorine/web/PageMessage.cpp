// The message to the player in a web page: the page's own message over the
// picture (web/page.js), where the game's messages appear too. It stays
// open after the call, until the player closes it.
#include <emscripten.h>

#include "velmorine/sdl/MessageWindow.h"

namespace velmorine {
namespace {

EM_JS(void, ShowPageMessage, (const char* caption, const char* text), {
    if (Module["galleryShowMessage"]) {
        Module["galleryShowMessage"](UTF8ToString(caption), UTF8ToString(text));
    }
});

EM_JS(int, PageMessageOpen, (),
      { return Module["galleryMessageOpen"] && Module["galleryMessageOpen"]() ? 1 : 0; });

}  // namespace

void ShowMessageWindow(SDL_Window*, const std::string& title, const std::string& text) {
    ShowPageMessage(title.c_str(), text.c_str());
}

bool MessageWindowOpen() {
    return PageMessageOpen() != 0;
}

}  // namespace velmorine
