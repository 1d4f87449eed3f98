// A run's tooling from switches the test hands the frame loop: the input
// script's pad lines drive the pads the backend hands out, each in its
// frame before the devices are read for it, and a frame asked for is read
// back from the backend before it is presented and written as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/velmorine/support/TestFiles.h"
#include "velmorine/Backend.h"
#include "velmorine/FrameLoop.h"
#include "velmorine/core/ToolingConfig.h"

namespace velmorine {
namespace {

// Checks the order of a run's steps by logging them as text. The frame loop makes its own backend
// through the maker it is given, and that backend makes the pads, so the test holds neither; both
// append to this one list instead, as does the registered process procedure. After the run the
// list is compared as a whole, so an extra, missing or misplaced call fails the test. The captured
// picture is then read back from disk.
std::vector<std::string> calls;  // what the backend, its pads and the game were asked, in order

class NotedPads final : public ScriptedPads {
  public:
    void Attach(int pad) override { calls.push_back("attach " + std::to_string(pad)); }
    void AttachJoystick(int pad, const ScriptedJoystick&) override {
        calls.push_back("attach joystick " + std::to_string(pad));
    }
    void Detach(int pad) override { calls.push_back("detach " + std::to_string(pad)); }
    // Logs pad, button name and held state: pressing a on pad 1 gives "1 a 1", releasing it "1 a
    // 0".
    void SetButton(int pad, PadButton button, bool held) override {
        calls.push_back(std::to_string(pad) + " " + std::string(PadButtonName(button)) + " " +
                        (held ? "1" : "0"));
    }
    // The script uses buttons alone, so the arguments are dropped; a stray call would still show
    // up in the list.
    void SetAxis(int, PadAxis, int16_t) override { calls.push_back("axis"); }
    void SetRaw(int, RawInput, int, int16_t) override { calls.push_back("raw"); }
};

// Logs just the calls whose order matters and answers the rest with fixed values, so the run needs
// no window, devices or real clock.
class NotingBackend final : public Backend {
  public:
    bool Open(const BackendOptions&, std::string*) override { return true; }
    void Close() override {}
    bool PollEvents(InputState&) override {
        calls.push_back("poll");
        return true;
    }
    PadState ReadPads() override { return {}; }
    std::unique_ptr<ScriptedPads> MakeScriptedPads() override {
        calls.push_back("pads");
        return std::make_unique<NotedPads>();
    }
    void ClearFrame() override {}
    BackendTexture CreateTexture(const Image&) override { return 0; }
    void Draw(BackendTexture, const Rect&, const RectF&, bool, Rgba) override {}
    void FillRect(const Rect&, Rgba) override {}
    // Hands back a full frame of opaque green, a colour the test can recognise in the written
    // file.
    bool ReadFrame(Image& frame) override {
        calls.push_back("read");
        frame = Image{kScreenWidth, kScreenHeight,
                      std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight, 0xFF00FF00u)};
        return true;
    }
    void Present() override { calls.push_back("present"); }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool MessageOpen() const override { return false; }
    bool PresentWaitsForVsync() const override { return false; }
    double WallClockMs() const override { return 0; }
    void SleepMs(double) override {}
};

TEST(RunTooling, DrivesTheBackendsPadsAndCapturesFromTheSwitchesHandedIn) {
    const std::string dir = test::TempDir("RunTooling");
    const std::string script = dir + "/input.txt";
    // The lines are out of frame order on purpose of the check: frame 2's attach stands second yet
    // is expected first.
    const std::string text = "3 pad a 1\n2 pad attach\n4 pad a 0\n";
    test::WriteFile(script, std::vector<uint8_t>(text.begin(), text.end()));
    ToolingConfig config;
    config.headless = true;
    config.fixedStep = true;
    config.quitAfterFrames = 4;
    config.inputScript = script;
    config.captureFrames = {3};
    config.captureDir = dir;
    // The list outlives a single run of the test, so entries from a repeat in the same process
    // must go before the loop starts.
    calls.clear();

    FrameLoop loop;
    loop.SetBackendMaker([](bool) { return std::make_unique<NotingBackend>(); });
    loop.Register(ProcedureSlot::Process, [] { calls.push_back("process"); });
    ASSERT_TRUE(loop.Run(config));

    EXPECT_EQ(calls,
              (std::vector<std::string>{"pads",                                         // at start
                                        "poll", "process", "present",                   // frame 1
                                        "attach 1", "poll", "process", "present",       // frame 2
                                        "1 a 1", "poll", "process", "read", "present",  // frame 3
                                        "1 a 0", "poll", "process", "present"}));       // frame 4
    // The file name carries the frame number from captureFrames; frame 2, which was not asked for,
    // must leave no file.
    const Image captured = test::ReadCapturePng(dir + "/frame-3.png");
    EXPECT_EQ(captured.width, kScreenWidth);
    // The mask drops alpha: 0xFF00FF00 becomes 0x00FF00.
    EXPECT_EQ(captured.At(10, 10) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/frame-2.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmorine
