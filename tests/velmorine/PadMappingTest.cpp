// The gamepads as the game reads them: the stick's curve, the buttons' keys,
// Back held to quit, the crosshair shared with the mouse, several pads as
// one, and the input script's pad lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "velmorine/core/InputScript.h"
#include "velmorine/core/PadMapping.h"

namespace velmorine {
namespace {

// Checks how gamepad state becomes keys, mouse buttons and a crosshair position. The tests build a
// PadState by hand, pass it with an engine time to PadMapping::Apply, which writes into an
// InputState, and then question that InputState. A mapping remembers things between calls, such as
// the time of the last one and whether a trigger is pressed, so times must not run backwards
// within one mapping, and independent cases each take a fresh one. Time here is only a number,
// mostly spaced by kFrameMs, so nothing waits. The last tests parse the script's pad lines and
// compare the calls these make on a logging ScriptedPads.
constexpr double kFrameMs = 1000.0 / 60.0;

// The length of the velocity, so that one pair of bounds serves every direction of the stick.
double Speed(const StickVelocity& v) {
    return std::hypot(v.x, v.y);
}

TEST(PadMapping, StickCurveHasADeadZoneAndIsFastestAtFullTilt) {
    struct Case {
        PadStick stick;
        double minSpeed, maxSpeed;  // pixels per second
        const char* what;
    };
    // Full speed is 1280 pixels a second, and a quarter of it, 320, lies inside the bounds for a
    // tilt of 0.6. The corner {1, 1} has a length of about 1.41, so the speed must be capped by
    // length and not on each axis, or the diagonal would be faster. The bounds for 0.7071 are
    // wider because that rounded value falls just short of full tilt.
    const Case cases[] = {
        {{0, 0}, 0, 0, "at rest"},
        {{0.15f, -0.1f}, 0, 0, "drift inside the dead zone"},
        {{0.25f, 0}, 1, 10, "just past the dead zone: a few pixels a second"},
        {{0.6f, 0}, 300, 400, "half way: a quarter of full speed"},
        {{1, 0}, 1279.9, 1280.1, "full tilt: 640 pixels in half a second"},
        {{0, -1}, 1279.9, 1280.1, "full tilt upwards"},
        {{0.7071f, 0.7071f}, 1279, 1281, "full tilt on a diagonal"},
        {{1, 1}, 1279.9, 1280.1, "a square gate's corner is no faster"},
    };
    for (const Case& c : cases) {
        const StickVelocity v = CrosshairVelocity(c.stick);
        EXPECT_GE(Speed(v), c.minSpeed) << c.what;
        EXPECT_LE(Speed(v), c.maxSpeed) << c.what;
        // At rest there is no direction to compare, so the angles are checked only when the
        // crosshair moves.
        if (Speed(v) > 0) {
            // Along the stick.
            EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(c.stick.y, c.stick.x), 1e-5) << c.what;
        }
    }
}

// Runs `frames` frames `stepMs` apart with the same pads, from engine time 0.
void Hold(PadMapping& mapping, InputState& input, const PadState& pads, int frames, double stepMs,
          double fromMs = 0) {
    // The loop includes its upper end: `frames` intervals take frames + 1 calls. A mapping's first
    // call has no earlier time to measure from and moves nothing. In a later Hold on the same
    // mapping, the first call does move the crosshair by the time since the previous call.
    for (int i = 0; i <= frames; ++i) {
        mapping.Apply(pads, fromMs + i * stepMs, input);
    }
}

PadState Tilted(float x, float y) {
    PadState pads;
    pads.leftStick = {x, y};
    return pads;
}

TEST(PadMapping, CrosshairSpeedDoesNotDependOnTheFrameRate) {
    // A quarter of a second at 60%, then the same at full tilt, at frame
    // rates from 20 to 144: the same place within a pixel.
    std::vector<Point> reached;
    for (double fps : {20.0, 60.0, 144.0}) {
        PadMapping mapping;
        InputState input;
        // 5, 15 and 36 frames, each making exactly 250 ms at its own rate.
        const int frames = int(std::lround(fps / 4));
        Hold(mapping, input, Tilted(0.6f, 0), frames, 1000.0 / fps);
        // This starts at the time the first Hold ended, so its first call has no time elapsed and
        // only the 250 ms after it count.
        Hold(mapping, input, Tilted(0, 1), frames, 1000.0 / fps, 250);
        reached.push_back(input.MousePosition());
    }
    // The run at 60 frames a second, reached[1], is the one the others are measured against.
    for (const Point& p : reached) {
        EXPECT_NEAR(p.x, reached[1].x, 1) << "x at another frame rate";
        EXPECT_NEAR(p.y, reached[1].y, 1) << "y at another frame rate";
    }
    // The crosshair starts at (0, 0). A quarter of a second at 320 pixels a second gives x = 80,
    // and the same time at 1280 gives y = 320.
    EXPECT_NEAR(reached[1].x, 80, 2);
    EXPECT_NEAR(reached[1].y, 320, 2);
}

TEST(PadMapping, CrosshairCrossesTheScreenInHalfASecondAndStaysOnIt) {
    PadMapping mapping;
    InputState input;
    // 30 calls span 29 frame times of about 21.3 pixels each, which is 618 and still short of the
    // edge. The next frame makes it 640, which is clamped to 639.
    Hold(mapping, input, Tilted(1, 0), 29, kFrameMs);
    EXPECT_LT(input.MousePosition().x, 639) << "not there before half a second";
    // Starts at frame 30, one after the last call above, so that the time runs on without a gap or
    // a repeat.
    Hold(mapping, input, Tilted(1, 0), 2, kFrameMs, 30 * kFrameMs);
    EXPECT_EQ(input.MousePosition().x, 639) << "the right edge at half a second";
    Hold(mapping, input, Tilted(1, 1), 60, kFrameMs, 33 * kFrameMs);
    EXPECT_EQ(input.MousePosition(), (Point{639, 479})) << "held into the corner";
    Hold(mapping, input, Tilted(-1, -1), 120, kFrameMs, 100 * kFrameMs);
    EXPECT_EQ(input.MousePosition(), (Point{0, 0}));
}

TEST(PadMapping, LastDeviceMovedPlacesTheCrosshair) {
    PadMapping mapping;
    InputState input;
    input.Device().mouse = Point{100, 100};
    input.Device().hasMouse = true;
    // A pad at rest must not claim the crosshair. This call also sets the time from which the next
    // one measures.
    mapping.Apply({}, 0, input);
    EXPECT_EQ(input.MousePosition(), (Point{100, 100})) << "the mouse before any stick";

    // The stick starts from where the mouse put the crosshair.
    Hold(mapping, input, Tilted(1, 0), 6, kFrameMs, kFrameMs);
    // Seven calls, each one frame after the one before, move the crosshair 7 * 1280 / 60 = 149
    // pixels, from 100 to about 249.
    EXPECT_NEAR(input.MousePosition().x, 100 + 7 * 1280 / 60, 2);
    EXPECT_EQ(input.MousePosition().y, 100);
    // A stick let go leaves the crosshair where it is, over a still mouse.
    Hold(mapping, input, {}, 5, kFrameMs, 10 * kFrameMs);
    const Point padPlace = input.MousePosition();
    // The mouse is still at 100, so a place beyond 200 shows that an unmoved mouse does not pull
    // the crosshair back.
    EXPECT_GT(padPlace.x, 200);

    // The mouse moves: it takes over from where it is.
    input.Device().mouse = Point{50, 60};
    mapping.Apply({}, 20 * kFrameMs, input);
    EXPECT_EQ(input.MousePosition(), (Point{50, 60}));
    // The stick again: on from the mouse's place, not from its own old one.
    mapping.Apply(Tilted(0, 1), 21 * kFrameMs, input);
    EXPECT_EQ(input.MousePosition().x, 50);
    // One frame at full tilt adds 1280 / 60 = 21 pixels to the mouse's y of 60.
    EXPECT_NEAR(input.MousePosition().y, 60 + 1280 / 60, 1);
}

TEST(PadMapping, ButtonsReadAsTheGamesKeysAndMouseButtons) {
    struct Case {
        std::vector<PadButton> held;
        float leftTrigger, rightTrigger;
        bool fire, reload, left, right, y, enter, n;
    };
    using B = PadButton;
    // One button may press several things: A fires and also reads as Y, and Start reads as both Y
    // and Enter. The pad's own Y button and the vertical directions of its D-pad press nothing
    // that is checked here.
    const Case cases[] = {
        {{}, 0, 0, false, false, false, false, false, false, false},
        {{B::kA}, 0, 0, true, false, false, false, true, false, false},
        {{}, 0, 0.6f, true, false, false, false, false, false, false},
        {{}, 0, 0.3f, false, false, false, false, false, false, false},
        {{B::kX}, 0, 0, false, true, false, false, false, false, false},
        {{}, 0.9f, 0, false, true, false, false, false, false, false},
        {{B::kLeftShoulder}, 0, 0, false, false, true, false, false, false, false},
        {{B::kDpadLeft}, 0, 0, false, false, true, false, false, false, false},
        {{B::kRightShoulder}, 0, 0, false, false, false, true, false, false, false},
        {{B::kDpadRight}, 0, 0, false, false, false, true, false, false, false},
        {{B::kStart}, 0, 0, false, false, false, false, true, true, false},
        {{B::kB}, 0, 0, false, false, false, false, false, false, true},
        {{B::kY, B::kDpadUp, B::kDpadDown}, 0, 0, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        PadState pads;
        for (PadButton b : c.held) {
            pads.held.Set(b);
        }
        pads.leftTrigger = c.leftTrigger;
        pads.rightTrigger = c.rightTrigger;
        InputState input;
        // A new mapping for each case, so that no trigger still counts as pressed from the case
        // before.
        PadMapping().Apply(pads, 0, input);
        const std::string what = "case " + std::to_string(&c - cases);
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::LeftButton), c.fire) << what;
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::RightButton), c.reload) << what;
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::Left), c.left) << what;
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::Right), c.right) << what;
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::Y), c.y) << what;
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::Enter), c.enter) << what;
        EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::N), c.n) << what;
        // None of these cases holds Back, so Esc must stay up in all of them.
        EXPECT_FALSE(input.IsVirtualKeyHeld(VirtualKey::Escape)) << what;
    }
}

TEST(PadMapping, APressQuickerThanAFrameReadsForOneFrame) {
    PadMapping mapping;
    InputState input;
    PadState pads;
    // Only tapped is set and held stays empty, as when the button is already up again by the time
    // the frame reads it.
    pads.tapped.Set(PadButton::kA);
    mapping.Apply(pads, 0, input);
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kLeft));
    EXPECT_TRUE(input.IsVirtualKeyHeld(VirtualKey::Y));
    // Apply with an empty state must release what the tap pressed; nothing else clears it.
    mapping.Apply({}, kFrameMs, input);
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kLeft));
    EXPECT_FALSE(input.IsVirtualKeyHeld(VirtualKey::Y));
}

TEST(PadMapping, BackQuitsOnlyWhenHeldForASecond) {
    PadState back;
    back.held.Set(PadButton::kBack);
    struct Step {
        bool held;
        int frames;     // how long, at 60 frames a second
        bool escAfter;  // Esc in the last of them
    };
    const struct {
        std::vector<Step> steps;
        const char* what;
    } cases[] = {
        {{{true, 1, false}, {false, 1, false}}, "a tap"},
        {{{true, 60, false}}, "just under a second"},
        {{{true, 61, true}}, "a second"},
        {{{true, 61, true}, {true, 30, true}}, "held on"},
        {{{true, 61, true}, {false, 1, false}}, "let go"},
        {{{true, 50, false}, {false, 1, false}, {true, 50, false}},
         "held twice, shorter each time"},
    };
    for (const auto& c : cases) {
        PadMapping mapping;
        InputState input;
        // Runs on through all the steps of a case, so that engine time never jumps back between
        // them.
        int frame = 0;
        for (const Step& s : c.steps) {
            for (int i = 0; i < s.frames; ++i) {
                mapping.Apply(s.held ? back : PadState{}, frame++ * kFrameMs, input);
            }
            // Looks only at the last frame of each step, after its calls are done.
            EXPECT_EQ(input.IsVirtualKeyHeld(VirtualKey::Escape), s.escAfter) << c.what;
        }
    }
}

TEST(PadMapping, SeveralPadsReadAsOne) {
    PadState first;
    first.held.Set(PadButton::kA);
    first.leftStick = {0.3f, 0};
    first.rightStick = {0, -0.9f};
    first.rightTrigger = 0.2f;
    PadState second;
    second.held.Set(PadButton::kB);
    second.tapped.Set(PadButton::kX);
    // This stick's length is about 0.71 against 0.3 for the first pad's, so it is taken whole, x
    // and y together; the sticks are not added up.
    second.leftStick = {-0.5f, 0.5f};
    second.rightStick = {0.1f, 0};
    second.rightTrigger = 0.7f;
    const PadState pads[] = {first, second};
    const PadState all = CombinePads(pads);
    EXPECT_TRUE(all.held.Has(PadButton::kA));
    EXPECT_TRUE(all.held.Has(PadButton::kB));
    // Combining must keep tapped and held apart: X was only tapped, so it must not turn into a
    // button that is held.
    EXPECT_FALSE(all.held.Has(PadButton::kX));
    EXPECT_TRUE(all.tapped.Has(PadButton::kX));
    EXPECT_FLOAT_EQ(all.leftStick.x, -0.5f) << "the stick deflected furthest";
    EXPECT_FLOAT_EQ(all.rightStick.y, -0.9f);
    EXPECT_FLOAT_EQ(all.rightTrigger, 0.7f);
    // Of a pad's two sticks, the one pushed further moves the crosshair.
    PadMapping mapping;
    InputState input;
    input.Device().mouse = Point{320, 240};
    input.Device().hasMouse = true;
    // The right stick, at 0.9, beats the left one at about 0.71, so the crosshair goes straight
    // up. Any share of the left stick would have moved x away from 320.
    Hold(mapping, input, all, 10, kFrameMs);
    EXPECT_EQ(input.MousePosition().x, 320);
    EXPECT_LT(input.MousePosition().y, 200);
}

TEST(PadMapping, TriggersPressPastHalfWayAndLetGoUnderAQuarter) {
    // A trigger's pull, frame after frame, and whether the game reads its
    // button held in each frame ('1') or not ('0').
    const struct {
        std::vector<float> pulls;
        const char* held;
        const char* what;
    } cases[] = {
        {{0, 0.49f, 0.5f, 0.9f, 0}, "00110", "pressed at half way"},
        {{0.6f, 0.4f, 0.3f, 0.26f, 0.25f, 0.24f, 0.3f, 0.49f, 0.51f},
         "111110001",
         "let go under a quarter, pressed again past half way"},
        {{0.49f, 0.51f, 0.49f, 0.51f, 0.49f, 0.51f, 0.49f, 0.51f},
         "01111111",
         "trembling about half way: pressed once"},
        {{0.7f, 0.24f, 0.26f, 0.24f, 0.26f, 0.24f},
         "100000",
         "trembling about a quarter once let go: stays let go"},
        {{0.3f, 0.4f, 0.45f, 0.3f}, "0000", "never past half way"},
    };
    for (const auto& c : cases) {
        for (const bool right : {true, false}) {
            // Both are made anew for each side, because a press left over from the other run would
            // change the first frames.
            PadMapping mapping;
            InputState input;
            std::string held;
            // Each frame adds one character, so the finished string lines up with the pulls.
            for (size_t i = 0; i < c.pulls.size(); ++i) {
                PadState pads;
                (right ? pads.rightTrigger : pads.leftTrigger) = c.pulls[i];
                mapping.Apply(pads, double(i) * kFrameMs, input);
                // The right trigger fires (the left button), the left one
                // reloads (the right button).
                held += input.IsButtonHeld(right ? MouseButton::kLeft : MouseButton::kRight) ? '1'
                                                                                             : '0';
            }
            EXPECT_EQ(held, c.held) << (right ? "right trigger: " : "left trigger: ") << c.what;
        }
    }
}

TEST(PadMapping, ATriggerPulledAndLetGoBetweenFramesReadsForOneFrame) {
    PadMapping mapping;
    InputState input;
    PadState tapped;
    // The trigger itself stays at 0 and only the peak shows the pull, so Apply has to look at
    // both.
    tapped.rightTriggerPeak = 1;  // pulled all the way, back at rest by now
    tapped.leftTriggerPeak = 0.6f;
    mapping.Apply(tapped, 0, input);
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kLeft)) << "fires";
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kRight)) << "reloads";
    mapping.Apply({}, kFrameMs, input);
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kLeft));
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kRight));
    PadState slight;
    slight.rightTriggerPeak = 0.4f;
    mapping.Apply(slight, 2 * kFrameMs, input);
    // The peak has to pass the same half-way limit as a steady pull, and 0.4 does not.
    EXPECT_FALSE(input.IsButtonHeld(MouseButton::kLeft)) << "a slight pull is no press";
}

TEST(PadMapping, AStallMovesTheCrosshairNoFurtherThanATenthOfASecond) {
    // The stick at full tilt, and then a frame two seconds late (the game
    // stood still): the crosshair moves a tenth of a second's way, 128
    // pixels, not across the screen.
    PadMapping mapping;
    InputState input;
    input.Device().mouse = Point{100, 240};
    input.Device().hasMouse = true;
    mapping.Apply({}, 0, input);
    mapping.Apply(Tilted(1, 0), kFrameMs, input);
    // Taken after the first tilted frame, so that the differences below count only the late frame
    // and those after it.
    const int32_t before = input.MousePosition().x;
    mapping.Apply(Tilted(1, 0), kFrameMs + 2000, input);
    // 1280 pixels a second for at most 0.1 s is 128. The crosshair is then near x = 249, far from
    // the edge, so clamping at 639 cannot be what stopped it. Without the limit, two seconds would
    // have been worth 2560 pixels.
    EXPECT_NEAR(input.MousePosition().x - before, 128, 1);
    mapping.Apply(Tilted(1, 0), 2 * kFrameMs + 2000, input);
    // The next frame adds its usual 21 pixels: the time lost in the stall is dropped and not made
    // up later.
    EXPECT_NEAR(input.MousePosition().x - before, 128 + 1280 / 60, 1) << "and on as before";
}

// Notes what the script does to its pads.
struct PadLog final : ScriptedPads {
    // Every call ends up here as text in the order it was made, so a test can compare a whole
    // frame's calls at once. Buttons and axes are written as the numbers of their enums, and the
    // expected strings depend on these.
    std::vector<std::string> calls;
    void Attach(int pad) override { calls.push_back("attach " + std::to_string(pad)); }
    void Detach(int pad) override { calls.push_back("detach " + std::to_string(pad)); }
    void SetButton(int pad, PadButton button, bool held) override {
        calls.push_back(std::to_string(pad) + " button " + std::to_string(int(button)) + " " +
                        (held ? "1" : "0"));
    }
    void SetAxis(int pad, PadAxis axis, int16_t raw) override {
        calls.push_back(std::to_string(pad) + " axis " + std::to_string(int(axis)) + " " +
                        std::to_string(raw));
    }
    void AttachJoystick(int pad, const ScriptedJoystick& j) override {
        // Four hex digits, a colon, four more digits and the closing zero fill the ten characters
        // exactly.
        char ids[10];
        std::snprintf(ids, sizeof(ids), "%04x:%04x", j.vendor, j.product);
        calls.push_back("attach " + std::to_string(pad) + " " + ids + " " +
                        std::to_string(j.buttons) + " " + std::to_string(j.axes) + " " +
                        std::to_string(j.hats) + " " + j.name);
    }
    void SetRaw(int pad, RawInput input, int index, int16_t value) override {
        // Indexed by the value of the RawInput, so the names must stand in the order of that enum.
        const char* kinds[] = {"button", "axis", "hat"};
        calls.push_back(std::to_string(pad) + " raw " + kinds[int(input)] + std::to_string(index) +
                        " " + std::to_string(value));
    }
};

TEST(InputScript, PadLinesActOnTheScriptsPadsInTheirFrames) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("3 pad detach\n"
                     "1 pad attach\n"
                     "1 pad2 attach\n"
                     "2 pad a 1\n"
                     "2 pad2 leftx -32768\n"
                     "2 left 1\n"
                     "2 pad righttrigger 32767\n"
                     "3 pad dpright 0\n"
                     "4 pad3 attach 054c:05C4 13 8 1 Axis D-pad  pad\n"
                     "4 pad3 attach 044f:b10a 16 4 1\n"
                     "5 pad3 button12 1\n"
                     "5 pad3 axis7 -32768\n"
                     "5 pad3 hat0 9\n"
                     "5 pad3 button0 0\n",
                     &error))
        << error;
    // "pad" without a number means pad 1. Calls within a frame keep the order of the script, so
    // the detach in frame 3 comes before the button. IDs are read as numbers, which is why 05C4
    // returns as 05c4, and the words of a name are joined by single spaces. A joystick without a
    // name gets "Scripted joystick". The empty last entry checks that nothing is sent twice.
    const std::vector<std::vector<std::string>> expected = {
        {"attach 1", "attach 2"},
        {"1 button 0 1", "2 axis 0 -32768", "1 axis 5 32767"},
        {"detach 1", "1 button 11 0"},
        {"attach 3 054c:05c4 13 8 1 Axis D-pad pad", "attach 3 044f:b10a 16 4 1 Scripted joystick"},
        {"3 raw button12 1", "3 raw axis7 -32768", "3 raw hat0 9", "3 raw button0 0"},
        {},
    };
    PadLog pads;
    InputState input;
    for (uint64_t frame = 1; frame <= expected.size(); ++frame) {
        pads.calls.clear();
        // ApplyPads and Apply each take their own kind of line from the same script, so calling
        // one must not use up what the other needs in that frame.
        script.ApplyPads(frame, pads);
        script.Apply(frame, input);
        EXPECT_EQ(pads.calls, expected[frame - 1]) << "frame " << frame;
    }
    EXPECT_TRUE(input.IsButtonHeld(MouseButton::kLeft)) << "the mouse lines still apply";
}

TEST(InputScript, RefusesBadPadLines) {
    // Indexes start at 0, so button32 would be the 33rd button, and a joystick with 33 buttons is
    // refused as well; axis16 and 17 axes, and hat4 and 5 hats, pair up in the same way. Vendor
    // and product need all four hex digits, so 45e:28e fails. "tap", which the mouse buttons
    // accept, is no value for a pad's button.
    const char* bad[] = {
        "1 pad",
        "1 pad jump",
        "1 pad a",
        "1 pad a 2",
        "1 pad a tap",
        "1 pad leftx",
        "1 pad leftx 40000",
        "1 pad leftx 0.5",
        "1 pad0 attach",
        "1 pad10 attach",
        "0 pad attach",
        "1 pad attach now",
        "1 pad button32 1",
        "1 pad button3 2",
        "1 pad button 1",
        "1 pad buttonx 1",
        "1 pad axis16 0",
        "1 pad axis0 32768",
        "1 pad hat0 16",
        "1 pad hat4 1",
        "1 pad hat0 -1",
        "1 pad attach 45e:28e 10 6 1",
        "1 pad attach 045e-028e 10 6 1",
        "1 pad attach 045e:028e 10 6",
        "1 pad attach 045e:028e 33 6 1",
        "1 pad attach 045e:028e 10 17 1",
        "1 pad attach 045e:028e 10 6 5",
        "1 pad attach 045e:028g 10 6 1",
    };
    for (const char* line : bad) {
        InputScript script;
        std::string error;
        // The first line is valid, so the failure and the line number in the message must both
        // come from the second.
        EXPECT_FALSE(script.Parse(std::string("1 pad attach\n") + line + "\n", &error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << ": " << error;
    }
}

}  // namespace
}  // namespace velmorine
