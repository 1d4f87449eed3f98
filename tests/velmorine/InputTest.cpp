// The virtual-key table, the held-input state and the input script.
#include <gtest/gtest.h>

#include <iterator>

#include "velmorine/core/InputScript.h"
#include "velmorine/core/InputState.h"
#include "velmorine/core/VirtualKeys.h"

namespace velmorine {
namespace {

// Checks the path from key codes and input events to the question of whether a key or button
// counts as held. Table tests pin down how virtual keys and script names translate. The later
// tests feed an InputState through its two sources, the devices and the script, and read back the
// combined answer. Script text goes through Parse first, and Apply then writes the changes due by
// a given frame into the InputState, so frame numbers rise from call to call. Keys copies the
// looked-up codes into a vector so that a whole result compares with a table entry, an empty one
// meaning no key.
std::vector<uint16_t> Keys(int32_t vk) {
    auto keys = PhysicalKeysForVirtualKey(vk);
    return {keys.begin(), keys.end()};
}

// These two tables write the codes as Windows numbers them, not by their
// names in EngineCodes.h, so that a name given the wrong code shows here.
TEST(VirtualKeys, MapsTheKeysGamesUseToPhysicalKeys) {
    struct Case {
        int32_t vk;
        std::vector<uint16_t> keys;  // HID usage IDs
    };
    // The vectors compare element by element, so the order of the codes counts as well: Shift
    // (0x10) must give 225 before 229. The codes for one side, such as 0xA0, must give a single
    // key.
    const Case cases[] = {
        {'A', {4}},
        {'Z', {29}},
        {'N', {17}},
        {'Y', {28}},
        {'0', {39}},
        {'1', {30}},
        {'9', {38}},
        {0x0D, {40, 88}},
        {0x1B, {41}},
        {0x20, {44}},
        {0x25, {80}},
        {0x26, {82}},
        {0x27, {79}},
        {0x28, {81}},
        {0x10, {225, 229}},
        {0x11, {224, 228}},
        {0x12, {226, 230}},
        {0xA0, {225}},
        {0xA5, {230}},
        {0x70, {58}},
        {0x7B, {69}},
        {0x60, {98}},
        {0x61, {89}},
        {0x08, {42}},
        {0x09, {43}},
        {0x2E, {76}},
        {0xBD, {45}},
        // No key: unknown codes, out of range.
        {0x07, {}},
        {0xFF, {}},
        {256, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.vk), c.keys) << "virtual key 0x" << std::hex << c.vk;
    }
}

TEST(VirtualKeys, ScriptNamesForKeys) {
    struct Case {
        const char* name;
        std::optional<int32_t> vk;
    };
    // Case does not matter in a name. A single digit names the key with that digit, so "7" gives
    // '7', which is 55, while a longer number is the code itself: "27" gives 27, the same code as
    // "0x1b". Numbers past the table, such as 300, give no key.
    const Case cases[] = {
        {"Left", 0x25},
        {"ESC", 0x1B},
        {"enter", 0x0D},
        {"space", 0x20},
        {"y", 'Y'},
        {"N", 'N'},
        {"7", '7'},
        {"27", 27},
        {"0x1b", 0x1B},
        {"F1", 0x70},
        {"f12", 0x7B},
        {"shift", 0x10},
        {"", std::nullopt},
        {"F0", std::nullopt},
        {"F25", std::nullopt},
        {"300", std::nullopt},
        {"what", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromName(c.name), c.vk) << c.name;
    }
}

TEST(InputState, EitherSideKeyAndEitherSourceCountAsHeld) {
    InputState input;
    // Setting the right Shift alone must satisfy the general Shift code and the right one, but not
    // the left one.
    input.Device().SetKey(229, true);  // right Shift
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::Shift));
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::RightShift));
    EXPECT_FALSE(input.IsVirtualKeyHeld(VirtualKey::LeftShift));
    input.Script().SetKey(88, true);  // keypad Enter from the script
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::Enter));
    input.Device().SetButton(MouseButton::kLeft, true);
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kLeft));
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::LeftButton));
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kRight));
    // A position off the screen is clamped on each axis separately: x goes from -20 to 0, and y
    // from 900 to 479, the last row of 480.
    input.Device().mouse = Point{-20, 900};
    EXPECT_EQ(input.MousePosition(), (Point{0, 479}));
    input.Script().mouse = Point{10, 20};
    // The script's position counts only once hasMouse is set; from then on it wins over the
    // devices' position, which is still stored.
    input.Script().hasMouse = true;
    EXPECT_EQ(input.MousePosition(), (Point{10, 20}));
}

TEST(InputScript, AppliesChangesOnTheirFramesAndHoldsThem) {
    InputScript script;
    std::string error;
    // The line for frame 3 stands before those for frame 1, so changes must follow their frame
    // numbers and not their order in the text. One line ends in \r\n, which must parse like the
    // others. "down left" means the arrow key, whereas "left 1" means the mouse button.
    ASSERT_TRUE(
        script.Parse("# a comment\n"
                     "\n"
                     "3 up left\n"
                     "1 down left\r\n"
                     "1 mouse 5 6\n"
                     "2 left 1\n"
                     "3 left 0\n"
                     "3 right 1\n",
                     &error))
        << error;
    InputState input;
    script.Apply(1, input);
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::Left));
    EXPECT_EQ(input.MousePosition(), (Point{5, 6}));
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kLeft));
    script.Apply(2, input);
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::Left));
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kLeft));
    script.Apply(3, input);
    EXPECT_FALSE(input.IsVirtualKeyHeld(VirtualKey::Left));
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kLeft));
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kRight));
    // A frame skipped by the caller still gets its changes later.
    InputScript late;
    ASSERT_TRUE(late.Parse("2 down Esc\n", &error));
    InputState other;
    // Frame 5 is the first one asked for, so Apply must catch up on everything due until then,
    // here the change of frame 2.
    late.Apply(5, other);
    EXPECT_TRUE(other.IsVirtualKeyHeld(VirtualKey::Escape));
}

// A press and release quicker than a frame reads as held for one frame, from
// the devices as from the script; a held key or button stays held.
TEST(InputScript, TapsAreHeldForTheirFrameOnly) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("2 tap N\n"
                     "2 left tap\n"
                     "3 right tap\n"
                     "3 tap 0x04\n"
                     "4 down Y\n"
                     "4 tap Y\n"
                     "5 tap 0x02\n",
                     &error))
        << error;
    struct Frame {
        bool n, y, left, right, middle;
    };
    // Entry 0 is frame 1, before any line applies. In frame 3 the middle button comes from tapping
    // virtual key 0x04, and in frame 5 the right one from 0x02, so a tap by code must reach the
    // mouse buttons too. Y goes down and is tapped in frame 4, and the end of that tap must not
    // release it in frames 5 and 6.
    const Frame expected[] = {
        {false, false, false, false, false}, {true, false, true, false, false},
        {false, false, false, true, true},   {false, true, false, false, false},
        {false, true, false, true, false},   {false, true, false, false, false},
    };
    InputState input;
    for (uint64_t frame = 1; frame <= std::size(expected); ++frame) {
        script.Apply(frame, input);
        const Frame& e = expected[frame - 1];
        const Frame seen{
            input.IsVirtualKeyHeld(VirtualKey::N), input.IsVirtualKeyHeld(VirtualKey::Y),
            input.IsButtonHeld(MouseButton::kLeft), input.IsButtonHeld(MouseButton::kRight),
            input.IsButtonHeld(MouseButton::kMiddle)};
        EXPECT_EQ(seen.n, e.n) << "N in frame " << frame;
        EXPECT_EQ(seen.y, e.y) << "Y in frame " << frame;
        EXPECT_EQ(seen.left, e.left) << "left button in frame " << frame;
        EXPECT_EQ(seen.right, e.right) << "right button in frame " << frame;
        EXPECT_EQ(seen.middle, e.middle) << "middle button in frame " << frame;
    }
    // The devices' taps count until the backend clears them for a new frame.
    input.Device().TapKey(28);  // Y
    input.Device().TapButton(MouseButton::kRight);
    // Apply ends the script's own taps from earlier frames but must leave the devices' taps alone,
    // so the right button still reads as held after it.
    script.Apply(7, input);
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kRight));
    input.Device().ClearTaps();
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kRight));
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::Y)) << "Y is still held by the script";
}

TEST(InputScript, RefusesBadLinesNamingTheLine) {
    const char* bad[] = {
        "0 down A",    "x down A",    "1 down",       "1 down nokey", "1 mouse 5",
        "1 mouse a b", "1 left 2",    "1 jump 1",     "1 down A B",   "-1 down A",
        "1 tap",       "1 tap nokey", "1 right taps", "1 tap A B",
    };
    for (const char* line : bad) {
        InputScript script;
        std::string error;
        // A valid line comes first, so the error must count lines from 1 and name the second.
        EXPECT_FALSE(script.Parse(std::string("1 down A\n") + line + "\n", &error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << line << " -> " << error;
        // Parsing is all or nothing: the valid first line must not stay behind when a later one
        // fails.
        EXPECT_TRUE(script.IsEmpty()) << line;
    }
}

}  // namespace
}  // namespace velmorine
