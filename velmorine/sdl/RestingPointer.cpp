/*
 * Always returns false, so aiming starts from the mouse's own place.
 */
#include "velmorine/sdl/RestingPointer.h"

namespace velmorine {

bool PointerRestsAtMiddleUntilFirstMove() {
    return false;
}

}  // namespace velmorine
