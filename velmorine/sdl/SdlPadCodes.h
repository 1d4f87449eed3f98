// SDL's codes of the standard pad's buttons and axes, and back. The standard
// pad's names are SDL's own, so SDL gives the codes.
#pragma once

#include <SDL.h>

#include <optional>

#include "velmorine/core/PadState.h"

namespace velmorine {

SDL_GameControllerButton SdlButton(PadButton button);
SDL_GameControllerAxis SdlAxis(PadAxis axis);
// The standard pad's button or axis of SDL's code, if the game has it.
std::optional<PadButton> PadButtonOfSdl(SDL_GameControllerButton button);
std::optional<PadAxis> PadAxisOfSdl(SDL_GameControllerAxis axis);

}  // namespace velmorine
