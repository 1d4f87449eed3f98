/*
 * Maps Windows virtual-key codes to USB HID usage IDs, and key names to virtual-key codes. The
 * code table is built at compile time with one entry for each code from 0 to VirtualKey::Last, so
 * looking up a code is a range check and an index. A name is resolved to a code first, and that
 * code can then be passed to PhysicalKeysForVirtualKey. A code given as a number is checked
 * against the range alone, so it may turn out to have no physical keys.
 */
#include "velmorine/core/VirtualKeys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace velmorine {
namespace {

// HID usage IDs of the keys used below.
enum : uint16_t {
    kA = 4,
    k1 = 30,  // 1..9 then 0 at 39
    k0 = 39,
    kReturn = 40,
    kEscape = 41,
    kBackspace = 42,
    kTab = 43,
    kSpace = 44,
    kMinus = 45,
    kEquals = 46,
    kLeftBracket = 47,
    kRightBracket = 48,
    kBackslash = 49,
    kSemicolon = 51,
    kApostrophe = 52,
    kGrave = 53,
    kComma = 54,
    kPeriod = 55,
    kSlash = 56,
    kCapsLock = 57,
    kF1 = 58,  // F1..F12 at 58..69
    kPrintScreen = 70,
    kScrollLock = 71,
    kPause = 72,
    kInsert = 73,
    kHome = 74,
    kPageUp = 75,
    kDelete = 76,
    kEnd = 77,
    kPageDown = 78,
    kRight = 79,
    kLeft = 80,
    kDown = 81,
    kUp = 82,
    kNumLock = 83,
    kPadDivide = 84,
    kPadMultiply = 85,
    kPadMinus = 86,
    kPadPlus = 87,
    kPadEnter = 88,
    kPad1 = 89,  // 1..9 then 0 at 98
    kPad0 = 98,
    kPadPeriod = 99,
    kF13 = 104,  // F13..F24 at 104..115
    kLeftCtrl = 224,
    kLeftShift = 225,
    kLeftAlt = 226,
    kLeftGui = 227,
    kRightCtrl = 228,
    kRightShift = 229,
    kRightAlt = 230,
    kRightGui = 231,
};

// Just the first count elements of keys mean anything. A default entry has count 0, which is how
// codes that MakeTable leaves out come to have no keys.
struct Entry {
    std::array<uint16_t, 2> keys{};
    uint8_t count = 0;
};

using Table = std::array<Entry, VirtualKey::Last + 1>;

// Replaces the whole entry, so a second call for the same code would discard the first. vk must
// lie in 0..VirtualKey::Last; since kTable is constexpr, an index outside the array stops the
// build.
constexpr void Set(Table& t, int vk, uint16_t a) {
    t[size_t(vk)] = Entry{{a, 0}, 1};
}
constexpr void Set(Table& t, int vk, uint16_t a, uint16_t b) {
    t[size_t(vk)] = Entry{{a, b}, 2};
}

constexpr Table MakeTable() {
    Table t{};
    Set(t, VirtualKey::Backspace, kBackspace);
    Set(t, VirtualKey::Tab, kTab);
    Set(t, VirtualKey::Enter, kReturn, kPadEnter);
    Set(t, VirtualKey::Shift, kLeftShift, kRightShift);
    Set(t, VirtualKey::Control, kLeftCtrl, kRightCtrl);
    Set(t, VirtualKey::Alt, kLeftAlt, kRightAlt);
    Set(t, VirtualKey::Pause, kPause);
    Set(t, VirtualKey::CapsLock, kCapsLock);
    Set(t, VirtualKey::Escape, kEscape);
    Set(t, VirtualKey::Space, kSpace);
    Set(t, VirtualKey::PageUp, kPageUp);
    Set(t, VirtualKey::PageDown, kPageDown);
    Set(t, VirtualKey::End, kEnd);
    Set(t, VirtualKey::Home, kHome);
    Set(t, VirtualKey::Left, kLeft);
    Set(t, VirtualKey::Up, kUp);
    Set(t, VirtualKey::Right, kRight);
    Set(t, VirtualKey::Down, kDown);
    Set(t, VirtualKey::PrintScreen, kPrintScreen);
    Set(t, VirtualKey::Insert, kInsert);
    Set(t, VirtualKey::Delete, kDelete);
    // HID places 0 after 9 while the virtual-key digits begin with 0, so 0 is set apart from the
    // loop. Digit 3 gets 30 + 3 - 1 = 32.
    Set(t, VirtualKey::Digit0, k0);
    for (int d = 1; d <= 9; ++d) {
        Set(t, VirtualKey::Digit0 + d, uint16_t(k1 + d - 1));
    }
    // Letters run alphabetically in both numberings: C has l = 2 and gets usage 4 + 2 = 6.
    for (int l = 0; l < 26; ++l) {
        Set(t, VirtualKey::LetterA + l, uint16_t(kA + l));
    }
    Set(t, VirtualKey::LeftWindows, kLeftGui);
    Set(t, VirtualKey::RightWindows, kRightGui);
    Set(t, VirtualKey::Pad0, kPad0);
    // The keypad has the same order as the digit row, with 0 last: Pad7 gets 89 + 7 - 1 = 95.
    for (int d = 1; d <= 9; ++d) {
        Set(t, VirtualKey::Pad0 + d, uint16_t(kPad1 + d - 1));
    }
    Set(t, VirtualKey::PadMultiply, kPadMultiply);
    Set(t, VirtualKey::PadPlus, kPadPlus);
    Set(t, VirtualKey::PadMinus, kPadMinus);
    Set(t, VirtualKey::PadPeriod, kPadPeriod);
    Set(t, VirtualKey::PadDivide, kPadDivide);
    // HID leaves a gap between F12 and F13, so the two runs need separate bases. The last pass, f
    // = 11, sets F12 to 69 and F24 to 115.
    for (int f = 0; f < 12; ++f) {
        Set(t, VirtualKey::F1 + f, uint16_t(kF1 + f));
        Set(t, VirtualKey::F13 + f, uint16_t(kF13 + f));
    }
    Set(t, VirtualKey::NumLock, kNumLock);
    Set(t, VirtualKey::ScrollLock, kScrollLock);
    // These codes name one side each, so a physical key can belong to two codes: the left Shift
    // key answers to both Shift and LeftShift.
    Set(t, VirtualKey::LeftShift, kLeftShift);
    Set(t, VirtualKey::RightShift, kRightShift);
    Set(t, VirtualKey::LeftControl, kLeftCtrl);
    Set(t, VirtualKey::RightControl, kRightCtrl);
    Set(t, VirtualKey::LeftAlt, kLeftAlt);
    Set(t, VirtualKey::RightAlt, kRightAlt);
    Set(t, VirtualKey::Semicolon, kSemicolon);
    Set(t, VirtualKey::Equals, kEquals);
    Set(t, VirtualKey::Comma, kComma);
    Set(t, VirtualKey::Minus, kMinus);
    Set(t, VirtualKey::Period, kPeriod);
    Set(t, VirtualKey::Slash, kSlash);
    Set(t, VirtualKey::Grave, kGrave);
    Set(t, VirtualKey::LeftBracket, kLeftBracket);
    Set(t, VirtualKey::Backslash, kBackslash);
    Set(t, VirtualKey::RightBracket, kRightBracket);
    Set(t, VirtualKey::Apostrophe, kApostrophe);
    return t;
}

constexpr Table kTable = MakeTable();

struct Named {
    std::string_view name;
    int32_t vk;
};

// Names must be written in lower case here, because VirtualKeyFromName lowers its input and then
// compares exactly.
constexpr Named kNames[] = {
    {"left", VirtualKey::Left},
    {"right", VirtualKey::Right},
    {"up", VirtualKey::Up},
    {"down", VirtualKey::Down},
    {"enter", VirtualKey::Enter},
    {"return", VirtualKey::Enter},
    {"esc", VirtualKey::Escape},
    {"escape", VirtualKey::Escape},
    {"space", VirtualKey::Space},
    {"tab", VirtualKey::Tab},
    {"backspace", VirtualKey::Backspace},
    {"shift", VirtualKey::Shift},
    {"ctrl", VirtualKey::Control},
    {"control", VirtualKey::Control},
    {"alt", VirtualKey::Alt},
};

}  // namespace

// The span points into kTable, which lasts as long as the program, so callers may keep it.
std::span<const uint16_t> PhysicalKeysForVirtualKey(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > VirtualKey::Last) {
        return {};
    }
    const Entry& e = kTable[size_t(virtualKey)];
    return std::span<const uint16_t>(e.keys.data(), e.count);
}

// Tries a single letter, then the names, then F-keys, then a number. Surrounding spaces are not
// removed, so " left" matches nothing.
std::optional<int32_t> VirtualKeyFromName(std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string lower;
    for (char c : name) {
        // The cast matters because tolower is undefined for negative values other than EOF, and a
        // plain char may be negative.
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    // Virtual-key codes for letters equal the upper-case ASCII codes, so "a" gives 65. A lone "f"
    // is settled here as the letter; the F-key branch below needs at least two characters.
    if (lower.size() == 1 && std::isalpha(static_cast<unsigned char>(lower[0]))) {
        return int32_t(std::toupper(static_cast<unsigned char>(lower[0])));
    }
    for (const Named& n : kNames) {
        if (n.name == lower) {
            return n.vk;
        }
    }
    // "f12" gives F1 + 11. Once an f is followed by a digit the answer is final: "f25" and "f1x"
    // give nothing.
    if (lower.size() >= 2 && lower[0] == 'f' &&
        std::isdigit(static_cast<unsigned char>(lower[1]))) {
        int f = 0;
        auto [end, ec] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), f);
        if (ec == std::errc() && end == lower.data() + lower.size() && f >= 1 && f <= 24) {
            return VirtualKey::F1 + f - 1;
        }
        return std::nullopt;
    }
    int base = 10;
    std::string_view digits = lower;
    // from_chars does not accept a 0x prefix even in base 16, so it is cut off first. A bare "0x"
    // stays in base 10, where parsing stops at the x and the name is refused.
    if (digits.size() > 2 && digits.substr(0, 2) == "0x") {
        base = 16;
        digits.remove_prefix(2);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The check for negatives is needed because from_chars reads a minus sign into a signed int.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 ||
        value > VirtualKey::Last) {
        return std::nullopt;
    }
    // A lone digit is that digit key, not the code.
    if (base == 10 && digits.size() == 1) {
        // A leading zero or a hex prefix asks for the code itself: "8" is the digit key, while
        // "08" and "0x8" are both code 8.
        return VirtualKey::Digit0 + value;
    }
    return value;
}

}  // namespace velmorine
