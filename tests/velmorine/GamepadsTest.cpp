// The engine's gamepads on SDL against pads as SDL reports them: virtual
// joysticks with real vendor and product ids, given SDL mappings of their own
// (no raw button where SDL's standard pad has it), pressed on their raw
// buttons, axes and hats, and checked by what the game reads. A joystick SDL
// has no mapping for is left out, with a line; a mappings file in SDL's
// format is read; pads come and go while held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velmorine/core/PadMapping.h"
#include "velmorine/sdl/SdlGamepads.h"
#include "velmorine/sdl/SdlVirtualPads.h"

namespace velmorine {
namespace {

// Sets raw state on SDL virtual joysticks and compares the words Seen makes of the game's
// InputState with the expected ones. A Layout goes through Plug, which attaches the joystick and
// gives SDL its mapping. Raw changes then wait in SDL until Frame polls the events into gamepads_,
// reads the pads and has mapping_ write the result into input_, so a press, a release or an
// unplugging is checked after a Frame. What the engine prints is checked through captured stderr,
// so a capture has to begin before the Plug or Open that leads to the lines.
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr Sint16 kAxisMin = -32768;
constexpr Sint16 kAxisMax = 32767;

// A joystick as the system reports it, and the mapping SDL is given for it
// (none: SDL knows nothing of it).
struct Layout {
    const char* what;
    Uint16 vendor, product;
    const char* name;
    int buttons, axes, hats;
    // The GUID is left out because it is known only once the joystick is attached; Plug puts it in
    // front.
    const char* mapping;        // after the GUID: "<name>,a:b3,..."
    // Plug has to move these to -32768, because a virtual axis starts at 0, which on a full-range
    // trigger means half pressed and would already read as fire or reload.
    std::vector<int> triggers;  // raw axes that rest at their minimum
};

// In the hat entries the number after the dot is SDL's direction bit: 1 up, 2 right, 4 down, 8
// left. A diagonal sets two bits, so right-up is 3 and presses both dpright and dpup.
const Layout kCrossedPad = {
    "A on raw button 3 and B on 0, the triggers on each other's axes, the D-pad a hat",
    0x045e,
    0x028e,
    "Crossed pad",
    11,
    6,
    1,
    "Crossed pad,a:b3,b:b0,x:b2,y:b1,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,"
    "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
    "lefttrigger:a5,righttrigger:a2,",
    {2, 5}};
const Layout kDigitalTriggerPad = {
    "triggers that are buttons, the D-pad four buttons",
    0x057e,
    0x2009,
    "Button-trigger pad",
    16,
    4,
    0,
    "Button-trigger pad,a:b1,b:b0,x:b3,y:b2,back:b8,start:b9,leftshoulder:b4,rightshoulder:b5,"
    "lefttrigger:b6,righttrigger:b7,dpup:b12,dpdown:b13,dpleft:b14,dpright:b15,leftx:a0,"
    "lefty:a1,rightx:a2,righty:a3,",
    {}};
// A sign before an axis takes only that half of it, so raw axis 6 is D-pad left below 0 and right
// above, and rests at 0 unlike the triggers on 3 and 4. A "~" after an axis turns it over: raw
// axis 1 at its maximum is the left stick pushed up.
const Layout kAxisDpadPad = {
    "the D-pad two half axes, the sticks' vertical axes turned over",
    0x054c,
    0x05c4,
    "Axis D-pad pad",
    12,
    8,
    0,
    "Axis D-pad pad,a:b1,b:b2,x:b0,y:b3,back:b8,start:b9,leftshoulder:b4,rightshoulder:b5,"
    "dpleft:-a6,dpright:+a6,dpup:-a7,dpdown:+a7,leftx:a0,lefty:a1~,rightx:a2,righty:a5~,"
    "lefttrigger:a3,righttrigger:a4,",
    {3, 4}};
const Layout kFlightStick = {
    "a flight stick SDL has no mapping for", 0x044f, 0xb10a, "Flight stick", 16, 4, 1, nullptr, {}};

// Takes a device index, which shifts as joysticks come and go, so it has to be called while the
// index is fresh. The buffer holds 32 hex digits and the closing zero.
std::string GuidOf(int deviceIndex) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), text, sizeof(text));
    return text;
}

// What the game reads that a pad can give, in a few words.
std::string Seen(const InputState& input) {
    // The words come out in the order of this table, not in the order of pressing, and the
    // expected strings rely on it: A and Start of a pad both hold Y, yet A reads "fire Y" and
    // Start "Y Enter".
    const struct {
        int32_t key;
        const char* word;
    } keys[] = {{VirtualKey::LeftButton, "fire"},
                {VirtualKey::RightButton, "reload"},
                {VirtualKey::Left, "left"},
                {VirtualKey::Right, "right"},
                {VirtualKey::Y, "Y"},
                {VirtualKey::Enter, "Enter"},
                {VirtualKey::N, "N"},
                {VirtualKey::Escape, "Esc"}};
    std::string seen;
    for (const auto& k : keys) {
        if (input.IsVirtualKeyHeld(k.key)) {
            seen += (seen.empty() ? "" : " ") + std::string(k.word);
        }
    }
    return seen;
}

class Gamepads : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL counts the initialisations of a subsystem. This one of the fixture's own keeps
        // virtual joysticks possible while a test has gamepads_ closed.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Open is expected to succeed although the mappings file does not exist.
        ASSERT_TRUE(gamepads_.Open(/*virtualOnly=*/true, "no-such-mappings-file.txt"))
            << SDL_GetError();
    }
    void TearDown() override {
        // Unplug detaches a joystick but leaves its handle open, so handles of joysticks already
        // gone are closed here too.
        for (SDL_Joystick* joystick : plugged_) {
            SDL_JoystickClose(joystick);
        }
        // Goes from the last index down, because detaching a device moves the ones after it to
        // lower indices; counting up would skip some.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
            if (SDL_JoystickIsVirtual(i)) {
                SDL_JoystickDetachVirtual(i);
            }
        }
        gamepads_.Close();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Plugs the joystick in, at rest, with its mapping given to SDL as a
    // player's SDL_GAMECONTROLLERCONFIG would; returns its GUID.
    std::string Plug(const Layout& layout, bool withMapping = true) {
        // Zeroed first, so the fields not set below, such as the callbacks, stay empty.
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version it does not know.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // With the game controller type SDL's virtual driver would supply a mapping of its own,
        // and the flight stick would no longer be a joystick without one.
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.vendor_id = layout.vendor;
        desc.product_id = layout.product;
        desc.name = layout.name;
        desc.nbuttons = Uint16(layout.buttons);
        desc.naxes = Uint16(layout.axes);
        desc.nhats = Uint16(layout.hats);
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The virtual state can only be set through an open handle, so the joystick is opened here
        // apart from whatever gamepads_ opens.
        joystick_ = SDL_JoystickOpen(index);
        plugged_.push_back(joystick_);
        const std::string guid = GuidOf(index);
        // Given before the next Frame, which is where gamepads_ learns of the new joystick. SDL
        // answers 1 for a new mapping and 0 for one that replaces an earlier one of the same GUID,
        // as when a test plugs the same layout in twice; only a negative answer is a failure.
        if (withMapping && layout.mapping != nullptr) {
            EXPECT_GE(SDL_GameControllerAddMapping((guid + "," + layout.mapping).c_str()), 0)
                << SDL_GetError();
        }
        for (int trigger : layout.triggers) {
            SDL_JoystickSetVirtualAxis(joystick_, trigger, kAxisMin);
        }
        return guid;
    }

    // Pulls the last joystick plugged in out.
    void Unplug() {
        // Looks the joystick up by its instance id, since its index may have changed after Plug.
        // Ids are unique, so at most one device matches and going on after the detach does no
        // harm. A Frame must follow for gamepads_ to hear of it.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joystick_)) {
                SDL_JoystickDetachVirtual(i);
            }
        }
    }

    // One frame: the events polled and the pads mapped, as the engine does.
    const InputState& Frame() {
        SDL_Event event;
        // Polling also updates the joysticks, which turns the raw state set since the last frame
        // into events. The queue is emptied before Read, so one Frame is enough to see a change.
        while (SDL_PollEvent(&event) != 0) {
            gamepads_.HandleEvent(event);
        }
        mapping_.Apply(gamepads_.Read(), nowMs_, input_);
        // The clock moves after the mapping: the first frame is at 0 ms, the second at about 16.7.
        // The result refers to input_, which the next Frame overwrites.
        nowMs_ += kFrameMs;
        return input_;
    }

    SdlGamepads gamepads_;
    PadMapping mapping_;
    InputState input_;
    double nowMs_ = 0;
    SDL_Joystick* joystick_ = nullptr;  // the last plugged in
    // The handles Plug opened, kept until TearDown closes them; joystick_ is only a copy of the
    // last one.
    std::vector<SDL_Joystick*> plugged_;
};

// A raw input of the joystick, and what the game reads while it is held.
struct Press {
    // value and rest are in the raw input's own terms: 0 or 1 for a button, the signed position
    // for an axis, the direction bits for a hat.
    RawInput input;
    int index;
    Sint16 value, rest;
    const char* seen;
};

// Only stores the new state in SDL; the game sees it after the next Frame.
void Set(SDL_Joystick* joystick, const Press& p, bool pressed) {
    const Sint16 value = pressed ? p.value : p.rest;
    switch (p.input) {
        case RawInput::kButton:
            SDL_JoystickSetVirtualButton(joystick, p.index, Uint8(value));
            break;
        case RawInput::kAxis:
            SDL_JoystickSetVirtualAxis(joystick, p.index, value);
            break;
        case RawInput::kHat:
            SDL_JoystickSetVirtualHat(joystick, p.index, Uint8(value));
            break;
    }
}

TEST_F(Gamepads, PadsOfOtherLayoutsReadAsTheirMappingsSay) {
    using R = RawInput;
    // A trigger's raw range of -32768 to 32767 stands for 0 to 1. Raw 1000 is 33768 / 65535, about
    // 0.52, and has to fire; raw -16384 is 0.25 and must not. The point where a trigger counts as
    // pressed therefore lies between the two.
    const struct {
        const Layout& layout;
        std::vector<Press> presses;
    } cases[] = {
        {kCrossedPad,
         {{R::kButton, 3, 1, 0, "fire Y"},
          {R::kButton, 0, 1, 0, "N"},
          {R::kButton, 2, 1, 0, "reload"},
          {R::kButton, 1, 1, 0, ""},  // Y does nothing
          {R::kButton, 7, 1, 0, "Y Enter"},
          {R::kButton, 4, 1, 0, "left"},
          {R::kButton, 5, 1, 0, "right"},
          {R::kAxis, 2, kAxisMax, kAxisMin, "fire"},  // the right trigger
          {R::kAxis, 5, kAxisMax, kAxisMin, "reload"},
          {R::kAxis, 2, 1000, kAxisMin, "fire"},  // just past half way
          {R::kAxis, 2, -16384, kAxisMin, ""},    // a quarter of the way
          {R::kHat, 0, SDL_HAT_LEFT, SDL_HAT_CENTERED, "left"},
          {R::kHat, 0, SDL_HAT_RIGHTUP, SDL_HAT_CENTERED, "right"},
          {R::kHat, 0, SDL_HAT_DOWN, SDL_HAT_CENTERED, ""}}},
        {kDigitalTriggerPad,
         {{R::kButton, 1, 1, 0, "fire Y"},
          {R::kButton, 0, 1, 0, "N"},
          {R::kButton, 3, 1, 0, "reload"},
          {R::kButton, 7, 1, 0, "fire"},
          {R::kButton, 6, 1, 0, "reload"},
          {R::kButton, 9, 1, 0, "Y Enter"},
          {R::kButton, 14, 1, 0, "left"},
          {R::kButton, 15, 1, 0, "right"},
          {R::kButton, 12, 1, 0, ""}}},
        {kAxisDpadPad,
         {{R::kButton, 1, 1, 0, "fire Y"},
          {R::kButton, 2, 1, 0, "N"},
          {R::kButton, 0, 1, 0, "reload"},
          {R::kAxis, 4, kAxisMax, kAxisMin, "fire"},
          {R::kAxis, 3, kAxisMax, kAxisMin, "reload"},
          {R::kAxis, 6, kAxisMin, 0, "left"},
          {R::kAxis, 6, kAxisMax, 0, "right"},
          {R::kButton, 5, 1, 0, "right"}}},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        Plug(c.layout);
        // This first frame is also the one in which the pad is taken, so it shows that plugging in
        // presses nothing, the resting triggers included.
        EXPECT_EQ(Seen(Frame()), "") << c.layout.what << ": at rest";
        const std::string said = testing::internal::GetCapturedStderr();
        // Compared whole, so a second line or any other output fails as well.
        EXPECT_EQ(said, "Velmorine: gamepad \"" + std::string(c.layout.name) + "\" taken\n")
            << c.layout.what;
        ASSERT_EQ(gamepads_.Count(), 1u) << c.layout.what;
        for (const Press& p : c.presses) {
            const std::string what = std::string(c.layout.what) + ": raw " +
                                     (p.input == R::kButton ? "button "
                                      : p.input == R::kAxis ? "axis "
                                                            : "hat ") +
                                     std::to_string(p.index) + " at " + std::to_string(p.value);
            Set(joystick_, p, true);
            EXPECT_EQ(Seen(Frame()), p.seen) << what;
            // Let go and checked before the next press, so each row starts from rest and a stuck
            // input is blamed on the row that caused it.
            Set(joystick_, p, false);
            EXPECT_EQ(Seen(Frame()), "") << what << ", let go";
        }
        Unplug();
        // Lets gamepads_ drop the pad, so the next layout is counted and read alone.
        Frame();
        ASSERT_EQ(gamepads_.Count(), 0u) << c.layout.what;
    }
}

TEST_F(Gamepads, SticksMoveTheCrosshairAsTheirMappingsSay) {
    // Raw axis 4 of the crossed pad is righty, so its minimum moves up, dy -1. Raw axis 5 of the
    // axis D-pad pad is righty turned over, so the same minimum moves down, dy 1.
    const struct {
        const Layout& layout;
        int axis;
        Sint16 value;
        int dx, dy;  // the sign of the crosshair's move
    } cases[] = {
        {kCrossedPad, 0, kAxisMax, 1, 0},  {kCrossedPad, 4, kAxisMin, 0, -1},
        {kCrossedPad, 3, kAxisMin, -1, 0}, {kAxisDpadPad, 1, kAxisMax, 0, -1},
        {kAxisDpadPad, 5, kAxisMin, 0, 1}, {kDigitalTriggerPad, 3, kAxisMax, 0, 1},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::string(c.layout.name) + ": raw axis " + std::to_string(c.axis);
        // The crosshair is put back and the mapping replaced by a fresh one, so that nothing of
        // the case before carries over.
        input_.Device().mouse = Point{320, 240};
        input_.Device().hasMouse = true;
        mapping_ = PadMapping();
        testing::internal::CaptureStderr();
        Plug(c.layout);
        Frame();
        testing::internal::GetCapturedStderr();
        SDL_JoystickSetVirtualAxis(joystick_, c.axis, c.value);
        // Five frames are about 83 ms of the test's clock. Only the direction is checked, not the
        // distance.
        for (int i = 0; i < 5; ++i) {
            Frame();
        }
        const Point at = input_.MousePosition();
        // The difference of the two comparisons is the sign of the move: 350 gives 1, 300 gives
        // -1, 320 gives 0. An expected 0 also demands that the other coordinate has not moved at
        // all.
        EXPECT_EQ((at.x > 320) - (at.x < 320), c.dx) << what << ": x " << at.x;
        EXPECT_EQ((at.y > 240) - (at.y < 240), c.dy) << what << ": y " << at.y;
        Unplug();
        Frame();
    }
}

TEST_F(Gamepads, AJoystickWithoutAMappingIsLeftOutWithALine) {
    testing::internal::CaptureStderr();
    const std::string guid = Plug(kFlightStick);
    // Several frames pass within the capture, and the exact comparison at the end allows the line
    // once, not once a frame.
    Frame();
    Frame();
    SDL_JoystickSetVirtualButton(joystick_, 0, 1);
    EXPECT_EQ(Seen(Frame()), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gamepads_.Count(), 0u);
    EXPECT_EQ(said,
              "Velmorine: joystick \"Flight stick\" left out: SDL has no gamepad mapping for it"
              " (a line for " +
                  guid + " in gamecontrollerdb.txt gives it one)\n");
}

TEST_F(Gamepads, TriggersThatAreButtonsAndButtonsTappedBetweenFramesFireOnce) {
    testing::internal::CaptureStderr();
    Plug(kDigitalTriggerPad);
    Frame();
    testing::internal::GetCapturedStderr();
    const struct {
        int button;
        const char* seen;
    } taps[] = {{7, "fire"}, {6, "reload"}, {1, "fire Y"}};
    for (const auto& t : taps) {
        // Setting a button only overwrites the stored state, and SDL makes an event of it at the
        // update. Without the update between them the 0 would replace the 1 and no press would be
        // queued.
        SDL_JoystickSetVirtualButton(joystick_, t.button, 1);
        SDL_JoystickUpdate();  // the pad reports the press ...
        SDL_JoystickSetVirtualButton(joystick_, t.button, 0);
        SDL_JoystickUpdate();  // ... and the release, before the next frame
        EXPECT_EQ(Seen(Frame()), t.seen) << "raw button " << t.button;
        EXPECT_EQ(Seen(Frame()), "") << "raw button " << t.button << ": for one frame";
    }
}

TEST_F(Gamepads, PadsComeAndGoWhileHeld) {
    testing::internal::CaptureStderr();
    SdlVirtualPads pads;
    pads.Attach(1);
    // Pressed before any frame has run, so the arrival and the press reach gamepads_ in the same
    // Frame.
    pads.SetButton(1, PadButton::kA, true);
    EXPECT_EQ(Seen(Frame()), "fire Y") << "held from the frame it is plugged in";

    pads.Attach(2);
    pads.SetButton(2, PadButton::kB, true);
    pads.SetButton(2, PadButton::kDpadLeft, true);
    // Both pads add up in one input: fire and Y come from A of the first, left and N from the
    // second.
    EXPECT_EQ(Seen(Frame()), "fire left Y N");
    EXPECT_EQ(gamepads_.Count(), 2u);

    // Pulled out while its A is held: A is let go, the other pad stays.
    pads.Detach(1);
    EXPECT_EQ(Seen(Frame()), "left N");
    EXPECT_EQ(gamepads_.Count(), 1u);
    pads.Detach(2);
    EXPECT_EQ(Seen(Frame()), "");
    EXPECT_EQ(gamepads_.Count(), 0u);

    // Plugged in again: taken again.
    pads.Attach(1);
    pads.SetButton(1, PadButton::kStart, true);
    EXPECT_EQ(Seen(Frame()), "Y Enter");
    // Three arrivals give three lines; the two removals print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Velmorine: gamepad \"Scripted pad\" taken\n"
              "Velmorine: gamepad \"Scripted pad\" taken\n"
              "Velmorine: gamepad \"Scripted pad\" taken\n");
}

// The input script's own pad is mapped as SDL is told, from raw inputs of
// its own order: every standard button and axis of the script reaches the
// game as itself.
TEST_F(Gamepads, TheScriptsPadReachesTheGameThroughItsMapping) {
    testing::internal::CaptureStderr();
    SdlVirtualPads pads;
    pads.Attach(1);
    Frame();
    testing::internal::GetCapturedStderr();
    const struct {
        PadButton button;
        const char* seen;
    } buttons[] = {{PadButton::kA, "fire Y"},
                   {PadButton::kB, "N"},
                   {PadButton::kX, "reload"},
                   {PadButton::kY, ""},
                   {PadButton::kStart, "Y Enter"},
                   {PadButton::kLeftShoulder, "left"},
                   {PadButton::kRightShoulder, "right"},
                   {PadButton::kDpadLeft, "left"},
                   {PadButton::kDpadRight, "right"},
                   {PadButton::kDpadUp, ""}};
    for (const auto& b : buttons) {
        pads.SetButton(1, b.button, true);
        EXPECT_EQ(Seen(Frame()), b.seen) << PadButtonName(b.button);
        pads.SetButton(1, b.button, false);
        EXPECT_EQ(Seen(Frame()), "") << PadButtonName(b.button);
    }
    for (PadAxis trigger : {PadAxis::kRightTrigger, PadAxis::kLeftTrigger}) {
        // The script's triggers run from 0 to 32767, so 0 is let go here, where on the raw trigger
        // axes above it is half way.
        pads.SetAxis(1, trigger, 32767);
        EXPECT_EQ(Seen(Frame()), trigger == PadAxis::kRightTrigger ? "fire" : "reload");
        pads.SetAxis(1, trigger, 0);
        EXPECT_EQ(Seen(Frame()), "") << PadAxisName(trigger) << " at 0 is let go";
    }
    // Takes the pad state straight from Read, without mapping_, since the words of Seen cannot
    // show how far a stick is pushed.
    const PadState state = [&] {
        pads.SetAxis(1, PadAxis::kRightX, -32768);
        pads.SetAxis(1, PadAxis::kLeftY, 16384);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            gamepads_.HandleEvent(event);
        }
        return gamepads_.Read();
    }();
    // -32768 has to come out as -1 itself: divided by 32767 and not limited it would be about
    // -1.00003, which this comparison rejects.
    EXPECT_FLOAT_EQ(state.rightStick.x, -1);
    // 16384 is 0.5 of 32768 and about 0.50002 of 32767; the tolerance takes either.
    EXPECT_NEAR(state.leftStick.y, 0.5, 0.001);
    EXPECT_FLOAT_EQ(state.leftStick.x, 0);
    EXPECT_FLOAT_EQ(state.rightStick.y, 0);
}

TEST_F(Gamepads, AMappingsFileIsReadAndItsDamageToldInOneLine) {
    // The joysticks are there before the game starts, as at a real start.
    gamepads_.Close();
    // SDL is given no mapping here, so that the file is what supplies it.
    const std::string crossed = Plug(kCrossedPad, /*withMapping=*/false);
    // Kept because the next Plug points joystick_ at another joystick.
    SDL_Joystick* crossedPad = joystick_;
    const std::string digital = Plug(kDigitalTriggerPad, false);
    const std::string stick = Plug(kFlightStick);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velmorine-pads-" + std::to_string(SDL_GetTicks64()) + ".txt");
    // Some platform name that is not the running one, so that the flight stick's line does not
    // apply here.
    const char* other = std::string(SDL_GetPlatform()) == "Windows" ? "Linux" : "Windows";
    {
        // Binary, so that the line ends reach the file as written on any platform: "\r\n" for most
        // lines and a bare "\n" for the last. The block closes the stream, and so flushes it,
        // before Open reads the file.
        std::ofstream out(file, std::ios::binary);
        out << "# Pads of this machine\r\n"
            << crossed << "," << kCrossedPad.mapping << "platform:" << SDL_GetPlatform() << ",\r\n"
            << "\r\n"
            << stick << ",Flight stick,a:b0,b:b1,platform:" << other << ",\r\n"
            << "not a mapping at all\r\n"
            << digital << "," << kDigitalTriggerPad.mapping << "\n";
    }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gamepads_.Open(/*virtualOnly=*/true, file.string()));
    Frame();
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::remove(file);
    EXPECT_EQ(gamepads_.Count(), 2u) << said;
    EXPECT_NE(said.find("Velmorine: 1 of the 3 pad mappings in " + file.string() +
                        " cannot be read (line 5: "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("gamepad \"Crossed pad\" taken\n"), std::string::npos) << said;
    EXPECT_NE(said.find("gamepad \"Button-trigger pad\" taken\n"), std::string::npos) << said;
    EXPECT_NE(said.find("joystick \"Flight stick\" left out"), std::string::npos)
        << "another platform's line is not this one's: " << said;
    // One line for the damage, two for the pads taken and one for the flight stick left out.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
    SDL_JoystickSetVirtualButton(crossedPad, 3, 1);
    EXPECT_EQ(Seen(Frame()), "fire Y") << "the file's mapping is used";
}

TEST_F(Gamepads, AMappingsFileThatCannotBeReadIsToldAndThePadsGoOn) {
    gamepads_.Close();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("velmorine-pads-folder-" + std::to_string(SDL_GetTicks64()));
    // A folder under the name given as the mappings file exists but cannot be read as a file, and
    // Open still has to succeed.
    std::filesystem::create_directory(folder);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gamepads_.Open(/*virtualOnly=*/true, folder.string()));
    SdlVirtualPads pads;
    pads.Attach(1);
    pads.SetButton(1, PadButton::kA, true);
    EXPECT_EQ(Seen(Frame()), "fire Y");
    std::filesystem::remove(folder);
    // The order counts too: the line about the folder comes before the pad is taken.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Velmorine: " + folder.string() +
                  " cannot be read (a folder, not a file); the pads go on without it\n"
                  "Velmorine: gamepad \"Scripted pad\" taken\n");
}

}  // namespace
}  // namespace velmorine
