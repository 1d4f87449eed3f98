// Where the aim stands before the player has moved the pointer. A desktop's
// mouse always has a place, which SDL has from the window system as soon as
// the pointer is over the window (sdl/RestingPointer.cpp). A touch screen has
// no pointer until a finger comes down on the picture: there the engine aims
// at the middle of the picture until then, where a mouse resting over it
// would stand (web/PageRestingPointer.cpp).
#pragma once

namespace velmorine {

// Asked once, as the window opens.
bool PointerRestsAtMiddleUntilFirstMove();

}  // namespace velmorine
