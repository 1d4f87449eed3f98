// The gamepads as the game sees them: mapped each frame onto the keys, the
// mouse buttons and the crosshair position that the game reads.
//
//   either stick            moves the crosshair (a dead zone in the middle,
//                           slow near it, across the screen in half a second
//                           at full tilt)
//   right trigger or A      the left button: fires, and keeps firing held
//   left trigger or X       the right button: reloads (a trigger is pressed
//                           once pulled past half way and let go once back
//                           under a quarter; pulled and let go between two
//                           frames, it reads as pressed for one frame, as a
//                           button does)
//   shoulders, D-pad left   the left and right arrows: scroll
//     and right
//   A, Start                Y (Start also Enter): a new game at the prompt
//   B                       N: quits at the prompt
//   Back held one second    Esc: quits (a tap does nothing)
//
// The crosshair the pads move stays on the 640x480 screen. Whichever of the
// pads and the mouse moved last places it: a mouse moved after the pads
// takes over from where the mouse is, and a stick moved again starts from
// where the crosshair is.
#pragma once

#include "velmorine/core/InputState.h"
#include "velmorine/core/PadState.h"

namespace velmorine {

// Crosshair speed in screen pixels per second for a stick's deflection.
struct StickVelocity {
    double x = 0;
    double y = 0;
};
StickVelocity CrosshairVelocity(const PadStick& stick);

// The stick's deflection below which it counts as at rest.
inline constexpr float kStickDeadZone = 0.2f;
// Crosshair speed at full tilt: 640 pixels in half a second.
inline constexpr double kFullTiltPixelsPerSecond = 1280.0;
// How long Back is held before it counts as Esc.
inline constexpr double kBackHoldToQuitMs = 1000.0;
// A trigger pulled this far counts as pressed, and stays pressed until it is
// back under kTriggerReleased: a trigger that trembles about one point
// neither fires nor stops on every frame.
inline constexpr float kTriggerPressed = 0.5f;
inline constexpr float kTriggerReleased = 0.25f;

class PadMapping {
  public:
    // Maps `pads` at engine time `nowMs` into input.Pads(), after the
    // devices and the script were read for this frame.
    void Apply(const PadState& pads, double nowMs, InputState& input);

  private:
    void MoveCrosshair(const PadState& pads, double elapsedMs, InputState& input);
    void MapButtons(const PadState& pads, double nowMs, InputSource& out);

    bool started_ = false;
    double lastNowMs_ = 0;
    // The crosshair while the pads lead, in fractions of a pixel.
    bool leads_ = false;
    double x_ = 0;
    double y_ = 0;
    Point lastMouse_{};
    bool sawMouse_ = false;
    // Since when Back has been held, or below 0 while it is not.
    double backSinceMs_ = -1;
    bool leftTriggerHeld_ = false;
    bool rightTriggerHeld_ = false;
};

}  // namespace velmorine
