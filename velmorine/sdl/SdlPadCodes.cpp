/*
 * Translates the engine's pad buttons and axes into SDL's codes, one switch for each and no state.
 * SdlGamepads reads real and virtual pads through these codes and SdlVirtualPads sets its pads
 * through them, so a scripted press comes back as the same button.
 */
#include "velmorine/sdl/SdlPadCodes.h"

namespace velmorine {

SDL_GameControllerButton SdlButton(PadButton button) {
    // There is no default label, so a compiler that checks enum switches can report an enumerator
    // without a case.
    switch (button) {
        case PadButton::kA:
            return SDL_CONTROLLER_BUTTON_A;
        case PadButton::kB:
            return SDL_CONTROLLER_BUTTON_B;
        case PadButton::kX:
            return SDL_CONTROLLER_BUTTON_X;
        case PadButton::kY:
            return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::kBack:
            return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::kStart:
            return SDL_CONTROLLER_BUTTON_START;
        case PadButton::kLeftShoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::kRightShoulder:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::kDpadUp:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::kDpadDown:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::kDpadLeft:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::kDpadRight:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
    // Invalid is -1, which cannot equal the unsigned byte in a button event.
    return SDL_CONTROLLER_BUTTON_INVALID;
}

SDL_GameControllerAxis SdlAxis(PadAxis axis) {
    switch (axis) {
        case PadAxis::kLeftX:
            return SDL_CONTROLLER_AXIS_LEFTX;
        case PadAxis::kLeftY:
            return SDL_CONTROLLER_AXIS_LEFTY;
        case PadAxis::kRightX:
            return SDL_CONTROLLER_AXIS_RIGHTX;
        case PadAxis::kRightY:
            return SDL_CONTROLLER_AXIS_RIGHTY;
        // Triggers are axes to SDL too, but read from 0 to 32767, while a stick runs from -32768
        // to 32767.
        case PadAxis::kLeftTrigger:
            return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        case PadAxis::kRightTrigger:
            return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

}  // namespace velmorine
