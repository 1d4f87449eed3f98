// The engine's gamepads on SDL, with the virtual pads the input script plugs
// in: SDL maps them as standard pads, and pads plugged in and pulled out
// while the engine runs are taken and dropped.
#include <gtest/gtest.h>

#include "velmorine/sdl/SdlGamepads.h"
#include "velmorine/sdl/SdlVirtualPads.h"

namespace velmorine {
namespace {

class Gamepads : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(gamepads_.Open(/*virtualOnly=*/true)) << SDL_GetError(); }

    // One frame's polling, as a backend does it.
    PadState Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            gamepads_.HandleEvent(event);
        }
        return gamepads_.Read();
    }

    SdlGamepads gamepads_;
    SdlVirtualPads pads_;
};

TEST_F(Gamepads, ScriptedPadsAreMappedAsStandardPads) {
    pads_.Attach(1);
    EXPECT_EQ(Frame().held, PadButtons());
    ASSERT_EQ(gamepads_.Count(), 1u) << "the pad is a game controller";
    const struct {
        PadButton button;
    } buttons[] = {{PadButton::kA},
                   {PadButton::kB},
                   {PadButton::kX},
                   {PadButton::kY},
                   {PadButton::kBack},
                   {PadButton::kStart},
                   {PadButton::kLeftShoulder},
                   {PadButton::kRightShoulder},
                   {PadButton::kDpadUp},
                   {PadButton::kDpadDown},
                   {PadButton::kDpadLeft},
                   {PadButton::kDpadRight}};
    for (const auto& b : buttons) {
        pads_.SetButton(1, b.button, true);
        PadButtons only;
        only.Set(b.button);
        EXPECT_EQ(Frame().held, only) << "button " << int(b.button);
        pads_.SetButton(1, b.button, false);
        EXPECT_FALSE(Frame().held.Any()) << "button " << int(b.button);
    }
    pads_.SetAxis(1, PadAxis::kRightX, -32768);
    pads_.SetAxis(1, PadAxis::kLeftY, 16384);
    pads_.SetAxis(1, PadAxis::kLeftTrigger, 32767);
    const PadState state = Frame();
    EXPECT_FLOAT_EQ(state.rightStick.x, -1);
    EXPECT_NEAR(state.leftStick.y, 0.5, 0.001);
    EXPECT_FLOAT_EQ(state.leftTrigger, 1);
    EXPECT_FLOAT_EQ(state.rightTrigger, 0);
}

TEST_F(Gamepads, PadsComeAndGoWhileHeld) {
    pads_.Attach(1);
    pads_.SetButton(1, PadButton::kA, true);
    EXPECT_TRUE(Frame().held.Has(PadButton::kA)) << "held from the frame it is plugged in";

    pads_.Attach(2);
    pads_.SetButton(2, PadButton::kB, true);
    pads_.SetAxis(2, PadAxis::kLeftX, 32767);
    PadState both = Frame();
    EXPECT_EQ(gamepads_.Count(), 2u);
    EXPECT_TRUE(both.held.Has(PadButton::kA));
    EXPECT_TRUE(both.held.Has(PadButton::kB));
    EXPECT_FLOAT_EQ(both.leftStick.x, 1);

    // Pulled out while its A is held: A is let go, the other pad stays.
    pads_.Detach(1);
    PadState second = Frame();
    EXPECT_EQ(gamepads_.Count(), 1u);
    EXPECT_FALSE(second.held.Has(PadButton::kA));
    EXPECT_TRUE(second.held.Has(PadButton::kB));

    pads_.Detach(2);
    PadState none = Frame();
    EXPECT_EQ(gamepads_.Count(), 0u);
    EXPECT_FALSE(none.held.Any());
    EXPECT_FLOAT_EQ(none.leftStick.x, 0);

    // Plugged in again: taken again.
    pads_.Attach(1);
    pads_.SetButton(1, PadButton::kStart, true);
    EXPECT_TRUE(Frame().held.Has(PadButton::kStart));
}

TEST_F(Gamepads, APressQuickerThanAFrameIsNotLost) {
    pads_.Attach(1);
    Frame();
    pads_.SetButton(1, PadButton::kA, true);
    SDL_JoystickUpdate();  // the pad reports the press ...
    pads_.SetButton(1, PadButton::kA, false);
    SDL_JoystickUpdate();  // ... and the release, before the next frame
    const PadState state = Frame();
    EXPECT_FALSE(state.held.Has(PadButton::kA));
    EXPECT_TRUE(state.tapped.Has(PadButton::kA));
    EXPECT_FALSE(Frame().tapped.Any()) << "for one frame";
}

}  // namespace
}  // namespace velmorine
