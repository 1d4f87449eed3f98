#include "velmorine/core/PadMapping.h"

#include <algorithm>
#include <cmath>

#include "velmorine/core/VirtualKeys.h"

namespace velmorine {
namespace {

// A frame later than this (a stall) moves the crosshair no further than
// this one would.
constexpr double kLongestStepMs = 100.0;
// Engine times of frames a whole second apart may differ from 1000 by
// rounding.
constexpr double kTimeRoundingMs = 0.5;

// The physical key that stands for a virtual key.
int PhysicalKey(int32_t virtualKey) {
    return PhysicalKeysForVirtualKey(virtualKey).front();
}

// Held, or tapped since the last frame: a press quicker than a frame counts.
struct Pressed {
    bool held = false;
    bool tapped = false;
};

Pressed AnyOf(const PadState& pads, std::initializer_list<PadButton> buttons) {
    Pressed p;
    for (PadButton b : buttons) {
        p.held = p.held || pads.held.Has(b);
        p.tapped = p.tapped || pads.tapped.Has(b);
    }
    return p;
}

// A trigger at `value`, pulled at most to `peak` since the last frame, that
// was `held` then.
Pressed Trigger(bool& held, float value, float peak) {
    Pressed p;
    if (held) {
        held = value >= kTriggerReleased;
    } else if (std::max(value, peak) >= kTriggerPressed) {
        held = value >= kTriggerReleased;
        p.tapped = !held;  // pulled and let go since the last frame
    }
    p.held = held;
    return p;
}

Pressed Either(Pressed a, Pressed b) {
    return {a.held || b.held, a.tapped || b.tapped};
}

void SetKey(InputSource& out, int32_t virtualKey, Pressed p) {
    out.SetKey(PhysicalKey(virtualKey), p.held);
    if (p.tapped) {
        out.TapKey(PhysicalKey(virtualKey));
    }
}

void SetButton(InputSource& out, MouseButton button, Pressed p) {
    out.SetButton(button, p.held);
    if (p.tapped) {
        out.TapButton(button);
    }
}

}  // namespace

StickVelocity CrosshairVelocity(const PadStick& stick) {
    const double magnitude = stick.Magnitude();
    if (magnitude <= kStickDeadZone) {
        return {};
    }
    // Past the dead zone the speed grows with the square of the tilt: slow
    // and precise near the middle, fast at the edge. A pad whose corners
    // reach past the unit circle is no faster on a diagonal.
    const double tilt = std::min(1.0, (magnitude - kStickDeadZone) / (1.0 - kStickDeadZone));
    const double speed = kFullTiltPixelsPerSecond * tilt * tilt;
    return {stick.x / magnitude * speed, stick.y / magnitude * speed};
}

void PadMapping::Apply(const PadState& pads, double nowMs, InputState& input) {
    const double elapsedMs = started_ ? std::clamp(nowMs - lastNowMs_, 0.0, kLongestStepMs) : 0;
    started_ = true;
    lastNowMs_ = nowMs;
    MoveCrosshair(pads, elapsedMs, input);
    InputSource& out = input.Pads();
    out.ClearTaps();
    MapButtons(pads, nowMs, out);
}

void PadMapping::MoveCrosshair(const PadState& pads, double elapsedMs, InputState& input) {
    const InputSource& mouse = input.Device();
    if (mouse.hasMouse && (!sawMouse_ || mouse.mouse != lastMouse_)) {
        if (sawMouse_) {
            leads_ = false;  // the mouse moved: it places the crosshair now
        }
        sawMouse_ = true;
        lastMouse_ = mouse.mouse;
    }
    const PadStick& stick = pads.leftStick.Magnitude() >= pads.rightStick.Magnitude()
                                ? pads.leftStick
                                : pads.rightStick;
    const StickVelocity v = CrosshairVelocity(stick);
    if (v.x != 0 || v.y != 0) {
        if (!leads_) {
            input.Pads().hasMouse = false;
            const Point from = input.MousePosition();
            x_ = from.x + 0.5;
            y_ = from.y + 0.5;
            leads_ = true;
        }
        x_ = std::clamp(x_ + v.x * elapsedMs / 1000.0, 0.0, double(kScreenWidth) - 0.001);
        y_ = std::clamp(y_ + v.y * elapsedMs / 1000.0, 0.0, double(kScreenHeight) - 0.001);
    }
    InputSource& out = input.Pads();
    out.hasMouse = leads_;
    out.mouse = Point{int32_t(std::floor(x_)), int32_t(std::floor(y_))};
}

void PadMapping::MapButtons(const PadState& pads, double nowMs, InputSource& out) {
    const Pressed fire =
        Either(AnyOf(pads, {PadButton::kA}),
               Trigger(rightTriggerHeld_, pads.rightTrigger, pads.rightTriggerPeak));
    const Pressed reload =
        Either(AnyOf(pads, {PadButton::kX}),
               Trigger(leftTriggerHeld_, pads.leftTrigger, pads.leftTriggerPeak));
    SetButton(out, MouseButton::kLeft, fire);
    SetButton(out, MouseButton::kRight, reload);
    SetKey(out, VirtualKey::Left, AnyOf(pads, {PadButton::kLeftShoulder, PadButton::kDpadLeft}));
    SetKey(out, VirtualKey::Right, AnyOf(pads, {PadButton::kRightShoulder, PadButton::kDpadRight}));
    SetKey(out, VirtualKey::Y, AnyOf(pads, {PadButton::kA, PadButton::kStart}));
    SetKey(out, VirtualKey::Enter, AnyOf(pads, {PadButton::kStart}));
    SetKey(out, VirtualKey::N, AnyOf(pads, {PadButton::kB}));

    if (!pads.held.Has(PadButton::kBack)) {
        backSinceMs_ = -1;
    } else if (backSinceMs_ < 0) {
        backSinceMs_ = nowMs;
    }
    const bool quit =
        backSinceMs_ >= 0 && nowMs - backSinceMs_ >= kBackHoldToQuitMs - kTimeRoundingMs;
    out.SetKey(PhysicalKey(VirtualKey::Escape), quit);
}

}  // namespace velmorine
