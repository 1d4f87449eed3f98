// The engine run end to end in headless mode with the fixed step: what a
// frame draws (read back from a captured frame), the order of work in a
// frame, timers on exact frames, and scripted input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/velmorine/support/EngineLibrary.h"
#include "tests/velmorine/support/TestFiles.h"

namespace velmorine::test {
namespace {

constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kKeyBlue = 0x0000FF;    // as 0xRRGGBB in the pictures
constexpr int32_t kKeyBlueBgr = 0xFF0000;  // as the game names it
constexpr uint32_t kPurple = 0x800080;

// The procedures below are plain functions, as the game's are: they reach
// the test's state through these globals.
EngineLibrary* engine = nullptr;
std::string dir;
struct Handles {
    uint32_t back = 0, strip = 0, wide = 0, missing = 0, font = 0;
} handles;
std::vector<std::string> calls;
uint64_t frame = 0;

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* name : {"VELMORINE_INPUT_SCRIPT", "VELMORINE_QUIT_AFTER_FRAMES",
                                 "VELMORINE_CAPTURE_FRAMES", "VELMORINE_STATS"}) {
            unsetenv(name);
        }
        setenv("VELMORINE_HEADLESS", "1", 1);
        setenv("VELMORINE_FIXED_STEP", "1", 1);
        setenv("VELMORINE_CAPTURE_DIR", dir.c_str(), 1);
        library_ = std::make_unique<EngineLibrary>(VELMORINE_DLL_PATH);
        engine = library_.get();
        calls.clear();
        frame = 0;
        handles = Handles{};
    }
    void TearDown() override {
        engine = nullptr;
        library_.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<EngineLibrary> library_;
};

uint32_t Rgb(const Image& image, int x, int y) {
    return image.At(x, y) & 0xFFFFFFu;
}

// Three pictures: an 8-bit grey background, a 24-bit strip of two 4x2
// frames, and a 32-bit 2x1 picture.
void LoadPictures() {
    WriteFile(dir + "/back.bmp",
              MakeBmp({2, 2, 8, false, {kGrey, kRed}, [](int, int) { return 0u; }}));
    // Frame 1 all red. Frame 2, columns 4..7: green, key blue, key blue,
    // yellow on the top row; green, green, yellow, yellow on the bottom row.
    WriteFile(dir + "/strip.bmp", MakeBmp({8, 2, 24, false, {}, [](int x, int y) {
                                               if (x < 4) {
                                                   return kRed;
                                               }
                                               const int c = x - 4;
                                               if (y == 0) {
                                                   return c == 0 ? kGreen
                                                                 : (c == 3 ? kYellow : kKeyBlue);
                                               }
                                               return c < 2 ? kGreen : kYellow;
                                           }}));
    WriteFile(
        dir + "/wide.bmp",
        MakeBmp({2, 1, 32, true, {}, [](int x, int) { return x == 0 ? kPurple : kKeyBlue; }}));
    // Windows separators must work as well.
    const std::string back = dir + "\\back.bmp";
    handles.back = engine->LoadTextureFromFile(back.c_str(), 0, -1);
    handles.strip = engine->LoadTextureFromFile((dir + "/strip.bmp").c_str(), 0, kKeyBlueBgr);
    handles.wide = engine->LoadTextureFromFile((dir + "/wide.bmp").c_str(), 0, -1);
    handles.missing = engine->LoadTextureFromFile((dir + "/none.bmp").c_str(), 0, -1);
    // Null names and unknown handles are harmless.
    EXPECT_NE(engine->LoadTextureFromFile(nullptr, 0, -1), 0u);
    EXPECT_NE(engine->LoadFontFromFile(nullptr), 0u);
    engine->EnableTimer(4242);
    engine->DisableTimer(0);
    engine->SetTimerInterval(4242, 5);
    engine->GetMousePos(nullptr);
}

void DrawScene() {
    engine->Begin2D();
    engine->DrawTexture2D_Simple(handles.back, 0, 0, 640, 480, 0, 0);
    // Frame 2, mirrored, stretched 10x horizontally and 20x vertically.
    engine->DrawSprite2D_Simple(handles.strip, 100, 100, 40, 40, 2, 1, 2, 1, 0);
    // Frame 1 unmirrored beside it; frame 3 does not exist.
    engine->DrawSprite2D_Simple(handles.strip, 200, 100, 40, 40, 2, 1, 1, 0, 0);
    engine->DrawSprite2D_Simple(handles.strip, 300, 100, 40, 40, 2, 1, 3, 0, 0);
    // No transparent colour: the blue half is drawn.
    engine->DrawTexture2D_Simple(handles.wide, 400, 100, 40, 20, 0, 0);
    // Nothing of these may draw or fail.
    engine->DrawTexture2D_Simple(handles.missing, 0, 0, 640, 480, 0, 0);
    engine->DrawTexture2D_Simple(9999, 0, 0, 640, 480, 0, 0);
    engine->DrawSprite2D_Simple(handles.strip, -1000, 100, 40, 40, 2, 1, 1, 0, 0);
    engine->DrawSprite2D_Simple(handles.strip, 2147483000, 2147483000, 2000, 2000, 2, 1, 1, 0, 0);
    engine->DrawText2D(handles.font, 10, 10, nullptr, kRed, 255, 1.0);
    engine->DrawText2D(777, 10, 10, "x", kRed, 255, 1.0);
    engine->End2D();
}

TEST_F(HeadlessRun, DrawsKeyedMirroredStretchedFramesIntoTheCapture) {
    setenv("VELMORINE_QUIT_AFTER_FRAMES", "2", 1);
    setenv("VELMORINE_CAPTURE_FRAMES", "2", 1);
    engine->RegProcedure(ProcedureSlot::StartUp, [] { LoadPictures(); });
    engine->RegProcedure(ProcedureSlot::Draw, [] { DrawScene(); });
    engine->PleaseNoLogo();
    engine->SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(engine->StartEngine(), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("none.bmp"), std::string::npos) << errors;

    const Image shot = ReadCapturePng(dir + "/frame-2.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    const Probe probes[] = {
        {5, 5, kGrey, "stretched 8-bit background"},
        {639, 479, kGrey, "background to the last pixel"},
        // Mirrored frame 2: source column 3 (yellow) lands at 100..109.
        {105, 105, kYellow, "mirrored top row, left edge"},
        {115, 105, kGrey, "key colour shows the background"},
        {125, 105, kGrey, "key colour shows the background"},
        {135, 105, kGreen, "mirrored top row, right edge"},
        {105, 125, kYellow, "mirrored bottom row"},
        {135, 125, kGreen, "mirrored bottom row"},
        {99, 105, kGrey, "left of the sprite"},
        {140, 105, kGrey, "right of the sprite"},
        {105, 140, kGrey, "below the sprite"},
        {220, 120, kRed, "frame 1"},
        {320, 120, kGrey, "frame 3 is out of range"},
        {410, 110, kPurple, "32-bit picture, left half"},
        {430, 110, kKeyBlue, "32-bit picture without key, right half"},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(Rgb(shot, p.x, p.y), p.rgb)
            << p.what << " at " << p.x << "," << p.y << std::hex << " got " << Rgb(shot, p.x, p.y);
    }
}

TEST_F(HeadlessRun, DrawsTextWithTheFontsCoverageColourAndScale) {
    setenv("VELMORINE_QUIT_AFTER_FRAMES", "1", 1);
    setenv("VELMORINE_CAPTURE_FRAMES", "1", 1);
    // Stored at oversample 2: 'A' a full 8x8 square, 0xCE (a Cyrillic
    // letter, one byte) a half-covered 8x8 square two stored pixels lower.
    WriteFile(dir + "/test.dft", MakeDft(8, 2,
                                         {
                                             {'A', 8, 8, 0, 0, 10, 255},
                                             {0xCE, 8, 8, 0, 2, 10, 128},
                                             {' ', 0, 0, 0, 0, 10, 0},
                                         }));
    engine->RegProcedure(ProcedureSlot::StartUp, [] {
        LoadPictures();
        handles.font = engine->LoadFontFromFile((dir + "/test.dft").c_str());
    });
    engine->RegProcedure(ProcedureSlot::Draw, [] {
        engine->DrawTexture2D_Simple(handles.back, 0, 0, 640, 480, 0, 0);
        // Scale 3: each stored pixel is 1.5 screen pixels; glyphs 12x12,
        // the pen moving 15 per glyph.
        engine->DrawText2D(handles.font, 100, 200, "A \xCE", 0x0000FF, 255, 3.0);
        // Alpha 128 over full coverage blends half and half.
        engine->DrawText2D(handles.font, 100, 300, "A", 0x0000FF, 128, 3.0);
        // A glyph over 2048 pixels high is dropped, not drawn at that size.
        engine->DrawText2D(handles.font, 300, 300, "A", 0x0000FF, 255, 1100.0);
    });
    engine->PleaseNoLogo();
    ASSERT_EQ(engine->StartEngine(), 1);
    const Image shot = ReadCapturePng(dir + "/frame-1.png");
    EXPECT_EQ(Rgb(shot, 101, 201), kRed) << "colour 0x0000FF is red";
    EXPECT_EQ(Rgb(shot, 110, 210), kRed);
    EXPECT_EQ(Rgb(shot, 113, 205), kGrey) << "glyph ends after 12 pixels";
    EXPECT_EQ(Rgb(shot, 120, 205), kGrey) << "the space draws nothing";
    // The third glyph starts at 100 + 30, 3 pixels lower, half covered.
    EXPECT_EQ(Rgb(shot, 135, 202), kGrey);
    const uint32_t half = Rgb(shot, 135, 210);
    EXPECT_NEAR(int(half >> 16), (0xFF + 0x80) / 2, 2) << std::hex << half;
    EXPECT_NEAR(int((half >> 8) & 0xFF), 0x80 / 2, 2) << std::hex << half;
    const uint32_t halfAlpha = Rgb(shot, 105, 305);
    EXPECT_NEAR(int(halfAlpha >> 16), (0xFF + 0x80) / 2, 2) << std::hex << halfAlpha;
    EXPECT_NEAR(int((halfAlpha >> 8) & 0xFF), 0x80 / 2, 2) << std::hex << halfAlpha;
    EXPECT_EQ(Rgb(shot, 400, 400), kGrey) << "an oversized glyph draws nothing";
}

TEST_F(HeadlessRun, RunsStartUpOnceThenProcessTimersDrawInEachFrame) {
    setenv("VELMORINE_QUIT_AFTER_FRAMES", "7", 1);
    setenv("VELMORINE_STATS", (dir + "/stats.txt").c_str(), 1);
    engine->RegProcedure(ProcedureSlot::StartUp, [] {
        calls.push_back("start");
        // 50 ms from creation at time 0: due at frames 3 and 6.
        engine->AddTimer(50, [] { calls.push_back("timer@" + std::to_string(frame)); });
    });
    engine->RegProcedure(ProcedureSlot::Process, [] {
        ++frame;
        calls.push_back("process@" + std::to_string(frame));
    });
    engine->RegProcedure(ProcedureSlot::Draw,
                         [] { calls.push_back("draw@" + std::to_string(frame)); });
    engine->PleaseNoLogo();
    ASSERT_EQ(engine->StartEngine(), 1);
    const std::vector<std::string> expected{
        "start",     "process@1", "draw@1",    "process@2", "draw@2",    "process@3",
        "timer@3",   "draw@3",    "process@4", "draw@4",    "process@5", "draw@5",
        "process@6", "timer@6",   "draw@6",    "process@7", "draw@7",
    };
    EXPECT_EQ(calls, expected);
    std::ifstream stats(dir + "/stats.txt");
    std::string line;
    std::getline(stats, line);
    EXPECT_EQ(line.rfind("first_frame_ms=", 0), 0u) << line;
    EXPECT_NE(line.find(" fps="), std::string::npos) << line;
    EXPECT_NE(line.find(" frames=7"), std::string::npos) << line;
}

TEST_F(HeadlessRun, QuitEngineEndsTheRunAfterTheCurrentFrame) {
    engine->RegProcedure(ProcedureSlot::StartUp, [] {});
    engine->RegProcedure(ProcedureSlot::Process, [] {
        ++frame;
        if (frame == 3) {
            engine->QuitEngine();
            calls.push_back("quit asked");
        }
    });
    engine->RegProcedure(ProcedureSlot::Draw,
                         [] { calls.push_back("draw@" + std::to_string(frame)); });
    engine->PleaseNoLogo();
    ASSERT_EQ(engine->StartEngine(), 1);
    const std::vector<std::string> expected{"draw@1", "draw@2", "quit asked", "draw@3"};
    EXPECT_EQ(calls, expected);
}

TEST_F(HeadlessRun, ScriptedInputReachesTheGameOnItsFrames) {
    const std::string script = dir + "/input.txt";
    WriteFile(script, [] {
        const std::string text =
            "# frame, change\n"
            "2 mouse 700 -5\n"
            "2 down Left\n"
            "3 left 1\n"
            "3 down 0x1B\n"
            "4 up left\n"
            "4 left 0\n"
            "4 right 1\n"
            "4 mouse 123 456\n"
            "4 down shift\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    }());
    setenv("VELMORINE_INPUT_SCRIPT", script.c_str(), 1);
    setenv("VELMORINE_QUIT_AFTER_FRAMES", "4", 1);
    engine->RegProcedure(ProcedureSlot::Process, [] {
        ++frame;
        int32_t mouse[2] = {-1, -1};
        engine->GetMousePos(mouse);
        std::string line = std::to_string(frame) + ":";
        line += engine->IsKeyPressed(VirtualKey::Left) ? " left-arrow" : "";
        line += engine->IsKeyPressed(VirtualKey::Escape) ? " esc" : "";
        line += engine->IsKeyPressed(VirtualKey::Shift) ? " shift" : "";
        line += engine->IsKeyPressed(VirtualKey::LeftShift) ? " lshift" : "";
        line += engine->IsLeftMouseButtonPressed() ? " lmb" : "";
        line += engine->IsRightMouseButtonPressed() ? " rmb" : "";
        line.append(" ")
            .append(std::to_string(mouse[0]))
            .append(",")
            .append(std::to_string(mouse[1]));
        calls.push_back(line);
    });
    engine->PleaseNoLogo();
    ASSERT_EQ(engine->StartEngine(), 1);
    const std::vector<std::string> expected{
        "1: 0,0",
        "2: left-arrow 639,0",  // clamped to the screen
        "3: left-arrow esc lmb 639,0",
        "4: esc shift lshift rmb 123,456",
    };
    EXPECT_EQ(calls, expected);
}

// A key or a mouse button pressed and released between two frames is seen
// in the next frame, and released in the one after.
TEST_F(HeadlessRun, TapsQuickerThanAFrameAreSeenForOneFrame) {
    const std::string script = dir + "/input.txt";
    WriteFile(script, [] {
        const std::string text =
            "2 tap N\n"
            "3 left tap\n"
            "4 right tap\n"
            "5 tap 0x01\n"
            "5 tap 0x02\n"
            "6 down N\n"
            "7 tap N\n"
            "9 up N\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    }());
    setenv("VELMORINE_INPUT_SCRIPT", script.c_str(), 1);
    setenv("VELMORINE_QUIT_AFTER_FRAMES", "9", 1);
    engine->RegProcedure(ProcedureSlot::Process, [] {
        ++frame;
        std::string line = std::to_string(frame) + ":";
        line += engine->IsKeyPressed('N') ? " n" : "";
        line += engine->IsLeftMouseButtonPressed() ? " lmb" : "";
        line += engine->IsRightMouseButtonPressed() ? " rmb" : "";
        line += engine->IsKeyPressed(VirtualKey::LeftButton) ? " vk1" : "";
        line += engine->IsKeyPressed(VirtualKey::RightButton) ? " vk2" : "";
        calls.push_back(line);
    });
    engine->PleaseNoLogo();
    ASSERT_EQ(engine->StartEngine(), 1);
    const std::vector<std::string> expected{
        "1:",   "2: n", "3: lmb vk1", "4: rmb vk2", "5: lmb rmb vk1 vk2",
        "6: n", "7: n", "8: n",       "9:",
    };
    EXPECT_EQ(calls, expected);
}

TEST(EngineWithoutDisplay, StartEngineSaysSoOnOneLineAndReturns) {
    unsetenv("VELMORINE_HEADLESS");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // SDL chooses its driver itself, as on a player's machine without a
    // display.
    unsetenv("SDL_VIDEODRIVER");
    EngineLibrary library(VELMORINE_DLL_PATH);
    static bool started = false;
    library.RegProcedure(ProcedureSlot::StartUp, [] { started = true; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(library.StartEngine(), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// A display that is named but not there leaves SDL only drivers that show
// nothing; the engine must not run unseen on one of them.
TEST(EngineWithoutDisplay, AnInvisibleFallbackDriverIsNoDisplay) {
    unsetenv("VELMORINE_HEADLESS");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":987", 1);
    EngineLibrary library(VELMORINE_DLL_PATH);
    static bool started = false;
    library.RegProcedure(ProcedureSlot::StartUp, [] { started = true; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(library.StartEngine(), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("DISPLAY");
    EXPECT_FALSE(started);
    // One plain line, nothing of the display libraries.
    EXPECT_NE(errors.find("no window could be opened on display :987"), std::string::npos)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
}  // namespace velmorine::test
