/*
 * Turns the text of an input script into two lists of changes, one for keys and mouse and one for
 * pads, and plays them back frame by frame. Parse cuts each line into words and hands it to
 * ParsePadLine or ParseLine, which return an empty string for a good line and otherwise the
 * reason, to which Parse adds the line number. Both lists are then sorted by frame. Apply and
 * ApplyPads each move their own position forward through their list and do not go back, so frames
 * must be asked for in rising order; another Parse starts both from the beginning.
 */
#include "velmorine/core/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace velmorine {
namespace {

// The words are views into the text, valid only as long as it is. A carriage return counts as a
// blank, so a file with Windows line ends gives the same words as any other.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Blanks at the end of a line leave start at its end; without this test they would add an
        // empty word, and Parse reads the first character of words[0].
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be the number: "12x" stops at the x and is refused, as is "+5", since
// from_chars takes no plus sign. The type of `out` sets the range, so 40000 fails for an int16_t
// and -1 for an unsigned frame.
template <typename T>
bool ParseNumber(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// "pad" is pad 1, "pad2" to "pad9" the others; 0 for any other word.
int PadNumber(std::string_view word) {
    if (word == "pad") {
        return 1;
    }
    // "pad1" and "pad10" are not pad names and give 0, so Parse treats such a line as an ordinary
    // one and ParseLine refuses it.
    if (word.size() == 4 && word.starts_with("pad") && word[3] >= '2' && word[3] <= '9') {
        return word[3] - '0';
    }
    return 0;
}

// "button3", "axis0", "hat0": the raw input and its number.
bool ParseRawName(std::string_view word, RawInput& input, int& index) {
    const struct {
        std::string_view prefix;
        RawInput input;
        int count;
    } kinds[] = {{"button", RawInput::kButton, kMaxScriptedButtons},
                 {"axis", RawInput::kAxis, kMaxScriptedAxes},
                 {"hat", RawInput::kHat, kMaxScriptedHats}};
    for (const auto& kind : kinds) {
        // At least one character must follow the prefix. "button31" gives index 31; "button32" is
        // refused by the count, and "button-1", which does parse as a number, by the test for
        // negatives.
        if (word.size() > kind.prefix.size() && word.starts_with(kind.prefix)) {
            input = kind.input;
            return ParseNumber(word.substr(kind.prefix.size()), index) && index >= 0 &&
                   index < kind.count;
        }
    }
    return false;
}

// "045e:028e": a vendor's and a product's id.
bool ParseIds(std::string_view word, uint16_t& vendor, uint16_t& product) {
    // The length and the colon's place together fix four digits on each side. A prefix such as 0x
    // does not pass, because from_chars stops at the x.
    if (word.size() != 9 || word[4] != ':') {
        return false;
    }
    const auto hex = [](std::string_view digits, uint16_t& out) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out, 16);
        return ec == std::errc() && end == digits.data() + digits.size();
    };
    return hex(word.substr(0, 4), vendor) && hex(word.substr(5), product);
}

// Reads words 3 to 6 without checking that they are there; ParsePadLine calls it only with seven
// words or more.
std::string ParseJoystick(const std::vector<std::string_view>& w, ScriptedJoystick& joystick) {
    const char* usage =
        "expected <frame> pad attach <vendor>:<product> <buttons> <axes> <hats> [<name>]";
    if (!ParseIds(w[3], joystick.vendor, joystick.product)) {
        return usage;
    }
    if (!ParseNumber(w[4], joystick.buttons) || !ParseNumber(w[5], joystick.axes) ||
        !ParseNumber(w[6], joystick.hats) || joystick.buttons < 0 ||
        joystick.buttons > kMaxScriptedButtons || joystick.axes < 0 ||
        joystick.axes > kMaxScriptedAxes || joystick.hats < 0 || joystick.hats > kMaxScriptedHats) {
        return std::string(usage) + " (up to " + std::to_string(kMaxScriptedButtons) +
               " buttons, " + std::to_string(kMaxScriptedAxes) + " axes, " +
               std::to_string(kMaxScriptedHats) + " hats)";
    }
    // The name was split at its blanks and is joined again with one space between words, so a run
    // of blanks inside it shrinks to one.
    for (size_t i = 7; i < w.size(); ++i) {
        joystick.name += (i > 7 ? " " : "") + std::string(w[i]);
    }
    if (joystick.name.empty()) {
        joystick.name = "Scripted joystick";
    }
    return {};
}

// Needs at least three words and a pad name in the second, which Parse has checked. The attach and
// detach forms are told apart by word count first; what remains must be a name and one value,
// tried as a pad button, then a pad axis, then a raw input.
std::string ParsePadLine(const std::vector<std::string_view>& w, PadChange& change) {
    change.pad = PadNumber(w[1]);
    const std::string_view what = w[2];
    if (w.size() == 3 && (what == "attach" || what == "detach")) {
        change.kind = what == "attach" ? PadChange::Kind::kAttach : PadChange::Kind::kDetach;
        return {};
    }
    if (what == "attach" && w.size() >= 7) {
        change.kind = PadChange::Kind::kAttachJoystick;
        return ParseJoystick(w, change.joystick);
    }
    if (w.size() != 4) {
        return "expected <frame> pad attach|detach, pad <button> 1|0, pad <axis> <value> or a raw "
               "button<n>, axis<n> or hat<n> and its value";
    }
    if (auto button = PadButtonFromName(what)) {
        change.kind = PadChange::Kind::kButton;
        change.button = *button;
        // Compared as text, so "01" is refused although it would parse as 1.
        if (w[3] != "0" && w[3] != "1") {
            return "a pad button is 1 (pressed) or 0 (released)";
        }
        change.value = w[3] == "1" ? 1 : 0;
        return {};
    }
    if (auto axis = PadAxisFromName(what)) {
        change.kind = PadChange::Kind::kAxis;
        change.axis = *axis;
        // The value is an int16_t, so the parse itself enforces the range in the message: 32767
        // passes and 32768 fails.
        if (!ParseNumber(w[3], change.value)) {
            return "a pad axis takes a value from -32768 to 32767";
        }
        return {};
    }
    if (ParseRawName(what, change.raw, change.index)) {
        change.kind = PadChange::Kind::kRaw;
        const bool valid = ParseNumber(w[3], change.value);
        switch (change.raw) {
            case RawInput::kButton:
                return valid && (change.value == 0 || change.value == 1)
                           ? ""
                           : "a raw button is 1 (pressed) or 0 (released)";
            case RawInput::kAxis:
                return valid ? "" : "a raw axis takes a value from -32768 to 32767";
            case RawInput::kHat:
                // The four direction bits add up to at most 15; up and right together is 1 + 2 =
                // 3.
                return valid && change.value >= 0 && change.value <= 15
                           ? ""
                           : "a hat takes its bits: 0 centred, 1 up, 2 right, 4 down, 8 left";
        }
    }
    return "unknown pad button or axis (or button<n>, axis<n>, hat<n> out of range)";
}

// Also receives pad lines of fewer than three words, which the word count below refuses.
std::string ParseLine(const std::vector<std::string_view>& w, InputChange& change) {
    if (w.size() < 3) {
        return "expected <frame> <what> <value>";
    }
    if (!ParseNumber(w[0], change.frame) || change.frame == 0) {
        return "the frame must be a number from 1";
    }
    const std::string_view what = w[1];
    if (what == "mouse") {
        change.kind = InputChange::Kind::kMouse;
        if (w.size() != 4 || !ParseNumber(w[2], change.a) || !ParseNumber(w[3], change.b)) {
            return "expected <frame> mouse <x> <y>";
        }
        return {};
    }
    // Only the mouse line has four words and it has returned by now. This comes before the change
    // is recognised, so a longer line with an unknown change is reported for its length.
    if (w.size() != 3) {
        return "too many words";
    }
    if (what == "down" || what == "up" || what == "tap") {
        auto vk = VirtualKeyFromName(w[2]);
        if (!vk) {
            return "unknown key";
        }
        change.kind = InputChange::Kind::kKey;
        change.a = *vk;
        // "up" leaves both held and tap false, which is how a release is stored.
        change.held = what == "down";
        change.tap = what == "tap";
        return {};
    }
    if (what == "left" || what == "right") {
        change.kind = what == "left" ? InputChange::Kind::kLeft : InputChange::Kind::kRight;
        if (w[2] != "0" && w[2] != "1" && w[2] != "tap") {
            return "a button is 1 (pressed), 0 (released) or tap";
        }
        change.held = w[2] == "1";
        change.tap = w[2] == "tap";
        return {};
    }
    return "unknown change (mouse, down, up, tap, left, right, pad)";
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string* error) {
    // Playback positions are reset with the lists, so one object can parse a new script after
    // playing another.
    changes_.clear();
    next_ = 0;
    padChanges_.clear();
    nextPad_ = 0;
    size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline, find gives npos: the line above took all the rest, and the empty text
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto words = Words(line);
        // A # starts a comment only at the front of the first word; later in a line it counts as
        // an ordinary word.
        if (words.empty() || words[0].front() == '#') {
            continue;
        }
        InputChange change;
        PadChange padChange;
        const bool padLine = words.size() >= 3 && PadNumber(words[1]) != 0;
        std::string why;
        if (!padLine) {
            why = ParseLine(words, change);
        } else if (!ParseNumber(words[0], padChange.frame) || padChange.frame == 0) {
            why = "the frame must be a number from 1";
        } else {
            why = ParsePadLine(words, padChange);
        }
        if (!why.empty()) {
            if (error != nullptr) {
                std::ostringstream out;
                out << "line " << lineNumber << ": " << why;
                *error = out.str();
            }
            // Lines accepted before the bad one are dropped too, so a refused script is empty and
            // plays nothing.
            changes_.clear();
            padChanges_.clear();
            return false;
        }
        if (padLine) {
            padChanges_.push_back(padChange);
        } else {
            changes_.push_back(change);
        }
    }
    const auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
    // The sort must be stable to keep file order within a frame: "5 down" and then "5 up" for one
    // key must end with the key released.
    std::stable_sort(changes_.begin(), changes_.end(), byFrame);
    std::stable_sort(padChanges_.begin(), padChanges_.end(), byFrame);
    return true;
}

namespace {

void ChangeButton(InputSource& source, MouseButton button, const InputChange& c) {
    // A tap is stored with held false, so it has to be tested first or it would be passed on as a
    // release.
    if (c.tap) {
        source.TapButton(button);
    } else {
        source.SetButton(button, c.held);
    }
}

}  // namespace

// Meant to be called once per frame: a second call for the same frame would clear the taps just
// made and find no changes left to make them again.
void InputScript::Apply(uint64_t frame, InputState& input) {
    InputSource& source = input.Script();
    // The taps of the frame before are over.
    source.ClearTaps();
    // Compares with <= so that a skipped frame cannot block the list. With changes at frames 3 and
    // 7 and calls for 2 and then 8, the second call makes both; a test for equality would wait at
    // 3 for good.
    while (next_ < changes_.size() && changes_[next_].frame <= frame) {
        const InputChange& c = changes_[next_++];
        switch (c.kind) {
            case InputChange::Kind::kMouse:
                source.mouse = Point{c.a, c.b};
                source.hasMouse = true;
                break;
            case InputChange::Kind::kKey:
                // Virtual keys that stand for mouse buttons go to the button state, the same state
                // that the left and right lines change, so the later line wins.
                if (c.a == VirtualKey::LeftButton) {
                    ChangeButton(source, MouseButton::kLeft, c);
                } else if (c.a == VirtualKey::RightButton) {
                    ChangeButton(source, MouseButton::kRight, c);
                } else if (c.a == VirtualKey::MiddleButton) {
                    ChangeButton(source, MouseButton::kMiddle, c);
                } else {
                    // The first physical key stands for the virtual key.
                    auto keys = PhysicalKeysForVirtualKey(c.a);
                    if (keys.empty()) {
                        // Leaves the switch, not the loop: a key without a physical counterpart is
                        // passed over and the next change follows.
                        break;
                    }
                    if (c.tap) {
                        source.TapKey(keys[0]);
                    } else {
                        source.SetKey(keys[0], c.held);
                    }
                }
                break;
            case InputChange::Kind::kLeft:
                ChangeButton(source, MouseButton::kLeft, c);
                break;
            case InputChange::Kind::kRight:
                ChangeButton(source, MouseButton::kRight, c);
                break;
        }
    }
}

// Has its own position because pad changes are applied at another point of the frame than the
// rest. As in Apply, changes of skipped frames are caught up in order.
void InputScript::ApplyPads(uint64_t frame, ScriptedPads& pads) {
    while (nextPad_ < padChanges_.size() && padChanges_[nextPad_].frame <= frame) {
        const PadChange& c = padChanges_[nextPad_++];
        // The kind decides which fields of the change count; the others still hold their defaults.
        switch (c.kind) {
            case PadChange::Kind::kAttach:
                pads.Attach(c.pad);
                break;
            case PadChange::Kind::kAttachJoystick:
                pads.AttachJoystick(c.pad, c.joystick);
                break;
            case PadChange::Kind::kRaw:
                pads.SetRaw(c.pad, c.raw, c.index, c.value);
                break;
            case PadChange::Kind::kDetach:
                pads.Detach(c.pad);
                break;
            case PadChange::Kind::kButton:
                pads.SetButton(c.pad, c.button, c.value != 0);
                break;
            case PadChange::Kind::kAxis:
                pads.SetAxis(c.pad, c.axis, c.value);
                break;
        }
    }
}

}  // namespace velmorine
