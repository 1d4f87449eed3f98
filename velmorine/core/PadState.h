// What the gamepads hold: their buttons, sticks and triggers, in the terms of
// a standard pad (a face button A at the bottom, B at the right, X at the
// left, Y at the top), whatever the make of the pad. Several pads read as
// one (CombinePads).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "velmorine/core/EnumBits.h"

namespace velmorine {

enum class PadButton {
    kA,
    kB,
    kX,
    kY,
    kBack,
    kStart,
    kLeftShoulder,
    kRightShoulder,
    kDpadUp,
    kDpadDown,
    kDpadLeft,
    kDpadRight,
    kCount,  // the number of buttons, no button
};
inline constexpr size_t kPadButtonCount = size_t(PadButton::kCount);
using PadButtons = EnumBits<PadButton>;

// kCount: the number of axes, no axis.
enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kCount };
inline constexpr size_t kPadAxisCount = size_t(PadAxis::kCount);

// A stick's deflection: -1..1 on each axis, x to the right, y downwards.
struct PadStick {
    float x = 0;
    float y = 0;
    float Magnitude() const;
};

struct PadState {
    PadButtons held;
    PadButtons tapped;  // pressed since the pads were last read
    PadStick leftStick;
    PadStick rightStick;
    float leftTrigger = 0;  // 0..1
    float rightTrigger = 0;
    // The furthest each trigger was moved to since the pads were last read
    // (0 when it did not move): a trigger pulled and let go between two reads
    // shows here only, as pads whose triggers are buttons report them.
    float leftTriggerPeak = 0;
    float rightTriggerPeak = 0;

    // Sets a stick axis or a trigger from the pad's raw value: -32768..32767
    // for a stick, 0..32767 for a trigger.
    void SetAxis(PadAxis axis, int16_t raw);
};

// Any pad's button counts; each stick is the one deflected furthest, each
// trigger the one pulled furthest.
PadState CombinePads(std::span<const PadState> pads);

// The names of the standard pad's buttons and axes, as the input script and
// SDL's game controller mappings spell them: "a", "b", "x", "y", "back",
// "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",
// "dpright"; "leftx", "lefty", "rightx", "righty", "lefttrigger",
// "righttrigger".
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);

}  // namespace velmorine
