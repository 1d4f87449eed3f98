/*
 * Turns raw axis readings into stick and trigger values, folds several pads into one, and
 * translates buttons and axes to and from their names. SetAxis changes one axis of a pad's state
 * at a time, and CombinePads merges such states field by field. The name tables are indexed by
 * enumeration value, so lookups in both directions depend on their order.
 */
#include "velmorine/core/PadState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmorine {
namespace {

// In the order of the enumerations, a name for each value.
constexpr auto kButtonNames =
    std::to_array<std::string_view>({"a", "b", "x", "y", "back", "start", "leftshoulder",
                                     "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"});
// Catches a missing or extra name when the enumeration changes, but not two names in the wrong
// order.
static_assert(kButtonNames.size() == kPadButtonCount);
constexpr auto kAxisNames = std::to_array<std::string_view>(
    {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"});
static_assert(kAxisNames.size() == kPadAxisCount);

float StickValue(int16_t raw) {
    // The raw range is lopsided: 32767 gives exactly 1, but -32768 would give slightly less than
    // -1 without the limit.
    return std::max(-1.0f, float(raw) / 32767.0f);
}

const PadStick& Further(const PadStick& a, const PadStick& b) {
    // On a tie the first argument stays, so among equally tilted sticks the earlier pad's is kept.
    return b.Magnitude() > a.Magnitude() ? b : a;
}

}  // namespace

float PadStick::Magnitude() const {
    return std::hypot(x, y);
}

void PadState::SetAxis(PadAxis axis, int16_t raw) {
    const float value = StickValue(raw);
    switch (axis) {
        case PadAxis::kLeftX:
            leftStick.x = value;
            break;
        case PadAxis::kLeftY:
            leftStick.y = value;
            break;
        case PadAxis::kRightX:
            rightStick.x = value;
            break;
        case PadAxis::kRightY:
            rightStick.y = value;
            break;
        case PadAxis::kLeftTrigger:
            // A negative reading counts as not pulled. The peak fields are not touched here.
            leftTrigger = std::max(0.0f, value);
            break;
        case PadAxis::kRightTrigger:
            rightTrigger = std::max(0.0f, value);
            break;
        case PadAxis::kCount:
            break;
    }
}

PadState CombinePads(std::span<const PadState> pads) {
    // Starts from a pad at rest, which is also the result for an empty span.
    PadState all;
    for (const PadState& pad : pads) {
        all.held |= pad.held;
        all.tapped |= pad.tapped;
        // The stick is taken whole, so x and y come from the same pad and its direction is kept.
        all.leftStick = Further(all.leftStick, pad.leftStick);
        all.rightStick = Further(all.rightStick, pad.rightStick);
        all.leftTrigger = std::max(all.leftTrigger, pad.leftTrigger);
        all.rightTrigger = std::max(all.rightTrigger, pad.rightTrigger);
        all.leftTriggerPeak = std::max(all.leftTriggerPeak, pad.leftTriggerPeak);
        all.rightTriggerPeak = std::max(all.rightTriggerPeak, pad.rightTriggerPeak);
    }
    return all;
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == name) {
            return PadButton(i);
        }
    }
    return std::nullopt;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i) {
        if (kAxisNames[i] == name) {
            return PadAxis(i);
        }
    }
    return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
    // at() throws std::out_of_range for kCount, which has no name.
    return kButtonNames.at(size_t(button));
}

std::string_view PadAxisName(PadAxis axis) {
    return kAxisNames.at(size_t(axis));
}

}  // namespace velmorine
