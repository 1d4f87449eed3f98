// SDL's codes of the standard pad's buttons and axes.
#pragma once

#include <SDL.h>

#include "velmorine/core/PadState.h"

namespace velmorine {

SDL_GameControllerButton SdlButton(PadButton button);
SDL_GameControllerAxis SdlAxis(PadAxis axis);

}  // namespace velmorine
