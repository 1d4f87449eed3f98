// What the page may ask the game: whether the restart prompt is on the
// screen. The page's touch controls offer Y and N only while the prompt asks
// for them; the game reads its keys as it always does.
#include <emscripten.h>

#include "play/GameOver.h"

extern "C" EMSCRIPTEN_KEEPALIVE int GalleryRestartPromptShown();

extern "C" EMSCRIPTEN_KEEPALIVE int GalleryRestartPromptShown() {
    return RestartPromptShown() ? 1 : 0;
}
