/*
 * Answers what is held by asking the three sources anew on each call, so no merged state is kept
 * here. A virtual key leads either to a mouse button or to a set of physical keys, and both paths
 * end in the same held-or-tapped test of each source.
 */
#include "velmorine/core/InputState.h"

#include <algorithm>

namespace velmorine {

bool InputSource::Key(uint16_t physicalKey) const {
    // The range test must come first: bitset's test() throws for an index past the end.
    return physicalKey < kPhysicalKeyCount &&
           (keys.test(physicalKey) || tappedKeys.test(physicalKey));
}

bool InputSource::Button(MouseButton button) const {
    return buttons.Has(button) || tappedButtons.Has(button);
}

bool InputState::IsPhysicalKeyHeld(uint16_t key) const {
    return device_.Key(key) || script_.Key(key) || pads_.Key(key);
}

bool InputState::IsVirtualKeyHeld(int32_t virtualKey) const {
    switch (virtualKey) {
        case VirtualKey::LeftButton:
            return IsButtonHeld(MouseButton::kLeft);
        case VirtualKey::RightButton:
            return IsButtonHeld(MouseButton::kRight);
        case VirtualKey::MiddleButton:
            return IsButtonHeld(MouseButton::kMiddle);
        default:
            break;
    }
    for (uint16_t key : PhysicalKeysForVirtualKey(virtualKey)) {
        if (IsPhysicalKeyHeld(key)) {
            return true;
        }
    }
    return false;
}

bool InputState::IsButtonHeld(MouseButton button) const {
    return device_.Button(button) || script_.Button(button) || pads_.Button(button);
}

Point InputState::MousePosition() const {
    // One source supplies both coordinates. With the 640x480 screen, a position of (700, -5) comes
    // out as (639, 0).
    const Point p = script_.hasMouse ? script_.mouse : pads_.hasMouse ? pads_.mouse : device_.mouse;
    return Point{std::clamp<int32_t>(p.x, 0, kScreenWidth - 1),
                 std::clamp<int32_t>(p.y, 0, kScreenHeight - 1)};
}

}  // namespace velmorine
