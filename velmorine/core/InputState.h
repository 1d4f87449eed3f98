// What the keyboard and mouse hold right now. Two sources feed it: the
// devices (filled by the backend each frame) and the input script; a key or
// button counts as held when either source holds it, and the script's mouse
// position, once it has given one, wins over the device's.
//
// A key or button pressed and released again between two frames is a tap:
// it counts as held for the one frame that follows, so that a click or a
// key stroke quicker than a frame is not lost. Each source forgets its taps
// when it is read for the next frame (ClearTaps).
#pragma once

#include <bitset>
#include <cstdint>

#include "velmorine/core/Geometry.h"
#include "velmorine/core/VirtualKeys.h"

namespace velmorine {

enum class MouseButton { kLeft, kRight, kMiddle };

struct InputSource {
    std::bitset<kPhysicalKeyCount> keys;
    bool left = false;
    bool right = false;
    bool middle = false;
    Point mouse{};
    bool hasMouse = false;
    // Pressed since the source was last read, whether or not still held.
    std::bitset<kPhysicalKeyCount> tappedKeys;
    std::bitset<3> tappedButtons;  // by MouseButton

    void SetKey(int physicalKey, bool held) {
        if (physicalKey >= 0 && physicalKey < kPhysicalKeyCount) {
            keys.set(size_t(physicalKey), held);
        }
    }
    void SetButton(MouseButton button, bool held);
    void TapKey(int physicalKey) {
        if (physicalKey >= 0 && physicalKey < kPhysicalKeyCount) {
            tappedKeys.set(size_t(physicalKey));
        }
    }
    void TapButton(MouseButton button) { tappedButtons.set(size_t(button)); }
    void ClearTaps() {
        tappedKeys.reset();
        tappedButtons.reset();
    }
    // Held now, or tapped since the last read.
    bool Key(uint16_t physicalKey) const;
    bool Button(MouseButton button) const;
};

class InputState {
  public:
    InputSource& Device() { return device_; }
    InputSource& Script() { return script_; }

    bool IsVirtualKeyHeld(int32_t virtualKey) const;
    bool IsButtonHeld(MouseButton button) const;
    // In logical screen pixels, within 0..639 and 0..479.
    Point MousePosition() const;

    void Reset() { *this = InputState(); }

  private:
    bool IsPhysicalKeyHeld(uint16_t key) const;

    InputSource device_;
    InputSource script_;
};

}  // namespace velmorine
