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
//   <frame> pad attach        a pad is plugged in; `pad` is pad 1, `pad2`
//   <frame> pad detach        to `pad9` are more pads; detach pulls it out
//   <frame> pad <button> 1|0  a pad button is pressed or released (names as
//                             PadButtonFromName reads them)
//   <frame> pad <axis> <raw>  a stick axis (-32768..32767) or a trigger
//                             (0..32767) moves to the raw value
//   <frame> pad attach <vendor>:<product> <buttons> <axes> <hats> [<name>]
//                             a joystick is plugged in as a system reports
//                             one: its ids (four hex digits each) and its
//                             counts of raw buttons, axes and hats; SDL's
//                             mappings make a pad of it, or not
//   <frame> pad button<n> 1|0 raw button n is pressed or released
//   <frame> pad axis<n> <raw> raw axis n moves (-32768..32767)
//   <frame> pad hat<n> <bits> raw hat n points: 0 centred, 1 up, 2 right,
//                             4 down, 8 left, or two of them added
//
// The pad lines act on ScriptedPads (virtual pads that the engine reads
// as it reads real ones), before the devices are read for their frame.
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
#include "velmorine/core/PadState.h"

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

// The most raw inputs a scripted joystick has.
inline constexpr int kMaxScriptedButtons = 32;
inline constexpr int kMaxScriptedAxes = 16;
inline constexpr int kMaxScriptedHats = 4;

// A joystick as a system reports one, which only SDL's mappings make a pad.
struct ScriptedJoystick {
    uint16_t vendor = 0;
    uint16_t product = 0;
    int buttons = 0;
    int axes = 0;
    int hats = 0;
    std::string name;
};

enum class RawInput { kButton, kAxis, kHat };

// The pads the script plugs in, presses and pulls out, by number from 1.
class ScriptedPads {
  public:
    virtual ~ScriptedPads() = default;
    // The script's own pad, with the standard pad's buttons and axes.
    virtual void Attach(int pad) = 0;
    virtual void AttachJoystick(int pad, const ScriptedJoystick& joystick) = 0;
    virtual void Detach(int pad) = 0;
    virtual void SetButton(int pad, PadButton button, bool held) = 0;
    virtual void SetAxis(int pad, PadAxis axis, int16_t raw) = 0;
    // A raw button (0/1), axis (-32768..32767) or hat (SDL's hat bits).
    virtual void SetRaw(int pad, RawInput input, int index, int16_t value) = 0;
};

struct PadChange {
    enum class Kind { kAttach, kAttachJoystick, kDetach, kButton, kAxis, kRaw };
    uint64_t frame = 0;
    Kind kind = Kind::kAttach;
    int pad = 1;
    PadButton button = PadButton::kA;
    PadAxis axis = PadAxis::kLeftX;
    RawInput raw = RawInput::kButton;
    int index = 0;      // of the raw input
    int16_t value = 0;  // the button's 0/1, the axis's raw value or the hat's bits
    ScriptedJoystick joystick;
};

class InputScript {
  public:
    // Parses the whole text; on the first bad line returns false and says
    // which line and why in error.
    bool Parse(std::string_view text, std::string* error);
    // Applies the changes of `frame` to the script source of `input`.
    void Apply(uint64_t frame, InputState& input);
    // Applies the pad changes of `frame`.
    void ApplyPads(uint64_t frame, ScriptedPads& pads);
    bool IsEmpty() const { return changes_.empty() && padChanges_.empty(); }
    bool HasPads() const { return !padChanges_.empty(); }

  private:
    std::vector<InputChange> changes_;  // sorted by frame, stable
    size_t next_ = 0;
    std::vector<PadChange> padChanges_;  // the same
    size_t nextPad_ = 0;
};

}  // namespace velmorine
