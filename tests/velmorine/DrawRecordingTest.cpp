// The draw recording (VELMORINE_RECORD_DRAWS) holds what the backend was
// given, frame by frame, and reads back as it was written; a damaged file
// is refused. Every call reaches the backend behind it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "velmorine/RecordingBackend.h"
#include "velmorine/core/DrawRecording.h"

namespace velmorine {
namespace {

// Hands out texture handles from 1 (none for an empty picture) and notes
// every draw it is passed.
class NotingBackend final : public Backend {
  public:
    explicit NotingBackend(std::vector<std::string>* calls) : calls_(calls) {}
    bool Open(const BackendOptions&, std::string*) override { return true; }
    void Close() override { next_ = 1; }
    bool PollEvents(InputState&) override { return true; }
    PadState ReadPads() override { return {}; }
    std::unique_ptr<ScriptedPads> MakeScriptedPads() override {
        calls_->push_back("pads");
        return nullptr;
    }
    void ClearFrame() override { calls_->push_back("clear"); }
    BackendTexture CreateTexture(const Image& image) override {
        return image.IsEmpty() ? 0 : next_++;
    }
    void Draw(BackendTexture texture, const Rect&, const RectF&, bool, Rgba) override {
        calls_->push_back("draw " + std::to_string(texture));
    }
    void FillRect(const Rect&, Rgba) override { calls_->push_back("fill"); }
    bool ReadFrame(Image&) override { return false; }
    void Present() override { calls_->push_back("present"); }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool MessageOpen() const override { return false; }
    bool PresentWaitsForVsync() const override { return false; }
    double WallClockMs() const override { return 0; }
    void SleepMs(double) override {}

  private:
    std::vector<std::string>* calls_;
    BackendTexture next_ = 1;
};

Image Solid(int32_t width, int32_t height, uint32_t pixel) {
    return Image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), pixel)};
}

std::string TempPath(const char* name) {
    return testing::TempDir() + name;
}

TEST(DrawRecording, HoldsWhatTheBackendWasGivenFrameByFrame) {
    const std::string path = TempPath("draws.rec");
    std::vector<std::string> calls;
    {
        auto backend = MakeRecordingBackend(std::make_unique<NotingBackend>(&calls), path);
        std::string error;
        ASSERT_TRUE(backend->Open({}, &error));
        backend->MakeScriptedPads();  // the input script's pads are the inner backend's
        const BackendTexture red = backend->CreateTexture(Solid(2, 3, 0xFFFF0000u));
        EXPECT_EQ(backend->CreateTexture(Image{}), 0u);               // refused: not recorded
        backend->Draw(red, {0, 0, 2, 3}, {10, 20, 4, 6}, false, {});  // before a clear: dropped
        backend->ClearFrame();
        backend->Draw(red, {0, 1, 2, 2}, {10.5, 20.25, 4, 6}, true, {1, 2, 3, 4});
        backend->Draw(99, {0, 0, 1, 1}, {0, 0, 1, 1}, false, {});  // no such texture
        backend->FillRect({5, 6, 7, 8}, {9, 10, 11, 12});
        backend->Present();
        // A new run of the backend hands out handle 1 again, for another picture.
        backend->Close();
        ASSERT_TRUE(backend->Open({}, &error));
        const BackendTexture blue = backend->CreateTexture(Solid(1, 1, 0xFF0000FFu));
        EXPECT_EQ(blue, red);
        backend->ClearFrame();
        backend->Draw(blue, {0, 0, 1, 1}, {0, 0, 640, 480}, false, {});
        backend->Present();
        backend->ClearFrame();  // never presented: dropped
        backend->Draw(blue, {0, 0, 1, 1}, {0, 0, 1, 1}, false, {});
    }
    // Every call reached the backend behind.
    EXPECT_EQ(calls, (std::vector<std::string>{"pads", "draw 1", "clear", "draw 1", "draw 99",
                                               "fill", "present", "clear", "draw 1", "present",
                                               "clear", "draw 1"}));
    std::string error;
    const auto recording = ReadDrawRecording(path, &error);
    ASSERT_TRUE(recording) << error;
    ASSERT_EQ(recording->textures.size(), 2u);
    EXPECT_EQ(recording->textures[0].pixels, Solid(2, 3, 0xFFFF0000u).pixels);
    EXPECT_EQ(recording->textures[0].width, 2);
    EXPECT_EQ(recording->textures[1].pixels, Solid(1, 1, 0xFF0000FFu).pixels);
    ASSERT_EQ(recording->frames.size(), 2u);
    ASSERT_EQ(recording->frames[0].size(), 2u);
    const RecordedDraw& draw = recording->frames[0][0];
    EXPECT_EQ(draw.kind, RecordedDraw::Kind::kPicture);
    EXPECT_EQ(draw.texture, 0u);
    EXPECT_EQ(draw.source, (Rect{0, 1, 2, 2}));
    EXPECT_EQ(draw.destination.x, 10.5);
    EXPECT_EQ(draw.destination.y, 20.25);
    EXPECT_TRUE(draw.mirror);
    EXPECT_EQ(draw.colour, (Rgba{1, 2, 3, 4}));
    const RecordedDraw& fill = recording->frames[0][1];
    EXPECT_EQ(fill.kind, RecordedDraw::Kind::kFill);
    EXPECT_EQ(fill.destination.width, 7.0);
    EXPECT_EQ(fill.colour, (Rgba{9, 10, 11, 12}));
    ASSERT_EQ(recording->frames[1].size(), 1u);
    EXPECT_EQ(recording->frames[1][0].texture, 1u);

    // Cut anywhere inside a record, or given another file, it is refused.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = TempPath("cut.rec");
    for (size_t keep : {size_t(4), size_t(9), size_t(30), bytes.size() - 30}) {
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, keep);
        EXPECT_FALSE(ReadDrawRecording(cut, &error)) << keep;
    }
    std::remove(cut.c_str());
    std::remove(path.c_str());
}

}  // namespace
}  // namespace velmorine
