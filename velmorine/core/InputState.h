// What the keyboard and mouse hold right now. Three sources feed it: the
// devices (filled by the backend each frame), the gamepads (mapped onto keys,
// buttons and a crosshair position by PadMapping) and the input script; a
// key or button counts as held when any source holds it. The script's mouse
// position, once it has given one, wins over the others; the pads' wins over
// the device's while the pads moved the crosshair last.
//
// A key or button pressed and released again between two frames is a tap:
// it counts as held for the one frame that follows, so that a click or a
// key stroke quicker than a frame is not lost. Each source forgets its taps
// when it is read for the next frame (ClearTaps).
#pragma once

#include <bitset>
#include <cstdint>

#include "velmorine/core/EnumBits.h"
#include "velmorine/core/Geometry.h"
#include "velmorine/core/VirtualKeys.h"

namespace velmorine {

enum class MouseButton { kLeft, kRight, kMiddle, kCount };

using MouseButtons = EnumBits<MouseButton>;

struct InputSource {
    std::bitset<kPhysicalKeyCount> keys;
    MouseButtons buttons;
    Point mouse{};
    bool hasMouse = false;
    // Pressed since the source was last read, whether or not still held.
    std::bitset<kPhysicalKeyCount> tappedKeys;
    MouseButtons tappedButtons;

    void SetKey(int physicalKey, bool held) {
        if (physicalKey >= 0 && physicalKey < kPhysicalKeyCount) {
            keys.set(size_t(physicalKey), held);
        }
    }
    void SetButton(MouseButton button, bool held) { buttons.Set(button, held); }
    void TapKey(int physicalKey) {
        if (physicalKey >= 0 && physicalKey < kPhysicalKeyCount) {
            tappedKeys.set(size_t(physicalKey));
        }
    }
    void TapButton(MouseButton button) { tappedButtons.Set(button); }
    void ClearTaps() {
        tappedKeys.reset();
        tappedButtons.Reset();
    }
    // Held now, or tapped since the last read.
    bool Key(uint16_t physicalKey) const;
    bool Button(MouseButton button) const;
};

class InputState {
  public:
    InputSource& Device() { return device_; }
    InputSource& Script() { return script_; }
    InputSource& Pads() { return pads_; }

    bool IsVirtualKeyHeld(int32_t virtualKey) const;
    bool IsButtonHeld(MouseButton button) const;
    // In logical screen pixels, within 0..639 and 0..479.
    Point MousePosition() const;

    void Reset() { *this = InputState(); }

  private:
    bool IsPhysicalKeyHeld(uint16_t key) const;

    InputSource device_;
    InputSource script_;
    InputSource pads_;
};

}  // namespace velmorine
