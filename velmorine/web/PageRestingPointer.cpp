// A page on a touch screen (as web/touch-controls.js tells it, the script
// that shows the touch controls) has no pointer before the first touch on
// the picture. A page with a mouse has one as soon as it moves over the
// picture, as on the desktop.
#include <emscripten.h>

#include "velmorine/sdl/RestingPointer.h"

namespace velmorine {
namespace {

EM_JS(int, PageIsOnTouchScreen, (), {
    const touch = window["galleryTouch"];
    return touch && touch["shown"] ? 1 : 0;
});

}  // namespace

bool PointerRestsAtMiddleUntilFirstMove() {
    return PageIsOnTouchScreen() != 0;
}

}  // namespace velmorine
