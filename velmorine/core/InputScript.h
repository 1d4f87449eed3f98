// Scripted input: a text file of per-frame changes to the held keys, the
// mouse position and the mouse buttons. Each line is
//
//   <frame> mouse <x> <y>     the mouse moves to x, y (logical pixels)
//   <frame> down <key>        the key is pressed and stays held
//   <frame> up <key>          the key is released
//   <frame> tap <key>         the key was pressed and released since the
//                             frame before: held in this frame only
//   <frame> left 1|0|tap      the left button is pressed (1), released (0)
//                             or tapped (as for a key)
//   <frame> right 1|0|tap     the same for the right button
//
// Frames count from 1. A change applies at the start of its frame, after the
// devices were read, and holds until a later line changes it (a tap holds
// for its frame only). Lines may come
// in any order; lines of one frame apply in file order. Blank lines and
// lines starting with # are ignored. Keys are named as VirtualKeyFromName
// reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velmorine/core/InputState.h"

namespace velmorine {

struct InputChange {
    enum class Kind { kMouse, kKey, kLeft, kRight };
    uint64_t frame = 0;
    Kind kind = Kind::kMouse;
    int32_t a = 0;  // x, virtual key, or 0/1
    int32_t b = 0;  // y
    bool held = false;
    bool tap = false;  // pressed and released before the frame
};

class InputScript {
  public:
    // Parses the whole text; on the first bad line returns false and says
    // which line and why in error.
    bool Parse(std::string_view text, std::string* error);
    // Applies the changes of `frame` to the script source of `input`.
    void Apply(uint64_t frame, InputState& input);
    bool IsEmpty() const { return changes_.empty(); }

  private:
    std::vector<InputChange> changes_;  // sorted by frame, stable
    size_t next_ = 0;
};

}  // namespace velmorine
