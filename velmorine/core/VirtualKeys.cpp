/*
 * Translates in two steps: a key's written name becomes a virtual-key code, and that code becomes
 * the one or two physical keys it stands for. The second step is a single index into a 256-entry
 * table built at compile time, so the lookups share no mutable state and may be called in any
 * order. Neither calls the other; a name can yield a code that has no physical key, and the second
 * lookup then returns an empty span.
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

// count says how many slots of keys are in use, as the 0 in an unused slot is only filler. A
// default entry has count 0, which marks a code without a physical key.
struct Entry {
    std::array<uint16_t, 2> keys{};
    uint8_t count = 0;
};

using Table = std::array<Entry, 256>;

// Replaces the whole entry, so a second Set for the same code drops the keys of the first. Since
// kTable is constexpr, an index outside 0..255 stops the build.
constexpr void Set(Table& t, int vk, uint16_t a) {
    t[size_t(vk)] = Entry{{a, 0}, 1};
}
constexpr void Set(Table& t, int vk, uint16_t a, uint16_t b) {
    t[size_t(vk)] = Entry{{a, b}, 2};
}

constexpr Table MakeTable() {
    Table t{};
    Set(t, 0x08, kBackspace);
    Set(t, 0x09, kTab);
    Set(t, 0x0D, kReturn, kPadEnter);
    Set(t, 0x10, kLeftShift, kRightShift);
    Set(t, 0x11, kLeftCtrl, kRightCtrl);
    Set(t, 0x12, kLeftAlt, kRightAlt);
    Set(t, 0x13, kPause);
    Set(t, 0x14, kCapsLock);
    Set(t, 0x1B, kEscape);
    Set(t, 0x20, kSpace);
    Set(t, 0x21, kPageUp);
    Set(t, 0x22, kPageDown);
    Set(t, 0x23, kEnd);
    Set(t, 0x24, kHome);
    Set(t, 0x25, kLeft);
    Set(t, 0x26, kUp);
    Set(t, 0x27, kRight);
    Set(t, 0x28, kDown);
    Set(t, 0x2C, kPrintScreen);
    Set(t, 0x2D, kInsert);
    Set(t, 0x2E, kDelete);
    // 0 stays out of the loop because its usage ID follows that of 9: 0x30 gives 39, while 0x31
    // gives 30 and 0x39 gives 38.
    Set(t, 0x30, k0);
    for (int d = 1; d <= 9; ++d) {
        Set(t, 0x30 + d, uint16_t(k1 + d - 1));
    }
    for (int l = 0; l < 26; ++l) {
        Set(t, 0x41 + l, uint16_t(kA + l));
    }
    Set(t, 0x5B, kLeftGui);
    Set(t, 0x5C, kRightGui);
    Set(t, 0x60, kPad0);
    for (int d = 1; d <= 9; ++d) {
        Set(t, 0x60 + d, uint16_t(kPad1 + d - 1));
    }
    Set(t, 0x6A, kPadMultiply);
    Set(t, 0x6B, kPadPlus);
    Set(t, 0x6D, kPadMinus);
    Set(t, 0x6E, kPadPeriod);
    Set(t, 0x6F, kPadDivide);
    // The virtual codes run unbroken from 0x70 to 0x87, but the usage IDs form two blocks, hence
    // two entries per pass: f = 4 maps 0x74 to 62 and 0x80 to 108.
    for (int f = 0; f < 12; ++f) {
        Set(t, 0x70 + f, uint16_t(kF1 + f));
        Set(t, 0x7C + f, uint16_t(kF13 + f));
    }
    Set(t, 0x90, kNumLock);
    Set(t, 0x91, kScrollLock);
    // These codes name one side only, whereas 0x10 to 0x12 above cover both sides.
    Set(t, 0xA0, kLeftShift);
    Set(t, 0xA1, kRightShift);
    Set(t, 0xA2, kLeftCtrl);
    Set(t, 0xA3, kRightCtrl);
    Set(t, 0xA4, kLeftAlt);
    Set(t, 0xA5, kRightAlt);
    Set(t, 0xBA, kSemicolon);
    Set(t, 0xBB, kEquals);
    Set(t, 0xBC, kComma);
    Set(t, 0xBD, kMinus);
    Set(t, 0xBE, kPeriod);
    Set(t, 0xBF, kSlash);
    Set(t, 0xC0, kGrave);
    Set(t, 0xDB, kLeftBracket);
    Set(t, 0xDC, kBackslash);
    Set(t, 0xDD, kRightBracket);
    Set(t, 0xDE, kApostrophe);
    return t;
}

constexpr Table kTable = MakeTable();

struct Named {
    std::string_view name;
    int32_t vk;
};

constexpr Named kNames[] = {
    {"left", 0x25},      {"right", 0x27}, {"up", 0x26},     {"down", 0x28},    {"enter", 0x0D},
    {"return", 0x0D},    {"esc", 0x1B},   {"escape", 0x1B}, {"space", 0x20},   {"tab", 0x09},
    {"backspace", 0x08}, {"shift", 0x10}, {"ctrl", 0x11},   {"control", 0x11}, {"alt", 0x12},
};

}  // namespace

std::span<const uint16_t> PhysicalKeysForVirtualKey(int32_t virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return {};
    }
    const Entry& e = kTable[size_t(virtualKey)];
    // The span points into kTable, which lives as long as the program, so it never dangles. Its
    // length is count, which keeps the filler 0 out of sight.
    return std::span<const uint16_t>(e.keys.data(), e.count);
}

std::optional<int32_t> VirtualKeyFromName(std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string lower;
    for (char c : name) {
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    // A letter's code is its uppercase ASCII value, so "a" and "A" both give 0x41.
    if (lower.size() == 1 && std::isalpha(static_cast<unsigned char>(lower[0]))) {
        return int32_t(std::toupper(static_cast<unsigned char>(lower[0])));
    }
    for (const Named& n : kNames) {
        if (n.name == lower) {
            return n.vk;
        }
    }
    // The digit after the f is required, and from here nothing falls through to the number parser:
    // "f5" gives 0x74, while "f25" and "f5x" are refused.
    if (lower.size() >= 2 && lower[0] == 'f' &&
        std::isdigit(static_cast<unsigned char>(lower[1]))) {
        int f = 0;
        auto [end, ec] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), f);
        if (ec == std::errc() && end == lower.data() + lower.size() && f >= 1 && f <= 24) {
            return 0x70 + f - 1;
        }
        return std::nullopt;
    }
    int base = 10;
    std::string_view digits = lower;
    // A bare "0x" stays decimal and is refused below, because parsing stops at the x.
    if (digits.size() > 2 && digits.substr(0, 2) == "0x") {
        base = 16;
        digits.remove_prefix(2);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops quietly at the first character it cannot use, so comparing end is what
    // refuses "12a".
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value > 255) {
        return std::nullopt;
    }
    // A lone digit is that digit key, not the code.
    if (base == 10 && digits.size() == 1) {
        // Thus "7" gives 0x37, while "07" and "0x7" both give 7.
        return 0x30 + value;
    }
    return value;
}

}  // namespace velmorine
