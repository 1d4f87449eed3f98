#include "velmorine/core/InputState.h"

#include <algorithm>

namespace velmorine {

void InputSource::SetButton(MouseButton button, bool held) {
    switch (button) {
        case MouseButton::kLeft:
            left = held;
            break;
        case MouseButton::kRight:
            right = held;
            break;
        case MouseButton::kMiddle:
            middle = held;
            break;
    }
}

bool InputSource::Key(uint16_t physicalKey) const {
    return physicalKey < kPhysicalKeyCount &&
           (keys.test(physicalKey) || tappedKeys.test(physicalKey));
}

bool InputSource::Button(MouseButton button) const {
    if (tappedButtons.test(size_t(button))) {
        return true;
    }
    switch (button) {
        case MouseButton::kLeft:
            return left;
        case MouseButton::kRight:
            return right;
        case MouseButton::kMiddle:
            return middle;
    }
    return false;
}

bool InputState::IsPhysicalKeyHeld(uint16_t key) const {
    return device_.Key(key) || script_.Key(key);
}

bool InputState::IsVirtualKeyHeld(int32_t virtualKey) const {
    switch (virtualKey) {
        case kVkLeftButton:
            return IsButtonHeld(MouseButton::kLeft);
        case kVkRightButton:
            return IsButtonHeld(MouseButton::kRight);
        case kVkMiddleButton:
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
    return device_.Button(button) || script_.Button(button);
}

Point InputState::MousePosition() const {
    const Point p = script_.hasMouse ? script_.mouse : device_.mouse;
    return Point{std::clamp<int32_t>(p.x, 0, kScreenWidth - 1),
                 std::clamp<int32_t>(p.y, 0, kScreenHeight - 1)};
}

}  // namespace velmorine
