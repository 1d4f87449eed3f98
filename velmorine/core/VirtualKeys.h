// Windows virtual-key codes, as the game names keys, mapped to the physical
// keys the engine tracks. Physical keys are USB HID keyboard usage IDs (the
// numbering the SDL backend's scancodes follow), so this table needs no
// window system. A virtual key may stand for several physical keys (Shift
// for either Shift key, Enter for both Enter keys).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "interface/EngineCodes.h"

namespace velmorine {

// Physical key numbers are below this.
inline constexpr int kPhysicalKeyCount = 512;

// The physical keys a virtual key stands for; empty for codes with none.
std::span<const uint16_t> PhysicalKeysForVirtualKey(int32_t virtualKey);

// A key as the input script names it: a decimal or 0x-hex virtual-key code,
// a single letter or digit, or one of the names Left Right Up Down Enter Esc
// Space Tab Backspace Shift Ctrl Alt F1..F12 (case does not matter).
std::optional<int32_t> VirtualKeyFromName(std::string_view name);

}  // namespace velmorine
