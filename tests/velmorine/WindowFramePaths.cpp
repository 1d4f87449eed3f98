// The window backend draws a frame in one of two ways: straight into a
// window whose drawing surface is 640x480, or into its frame texture, which
// is scaled into a window of any other size. Both must draw the same
// picture. This replays draw lists through two windows side by side, one
// of 640x480 and one of 1280x960, reads the frames back from each, and
// compares them pixel for pixel (but for the pixels whose centres lie
// exactly on a draw's edge or between two of its texels; see
// UndecidedByGl): a small list of its own (pictures placed at fractions of
// a pixel, stretched, mirrored, tinted, half transparent, partly off the
// screen, and filled rectangles), then every other frame of the recordings
// given (VELMORINE_RECORD_DRAWS of the game). A frame that differs is
// written to OUT_DIR as two PNG files.
//
// usage: velmorine_window_frame_paths OUT_DIR [RECORDING ...]
// Needs an X display; prints one line per draw list and exits 1 on a
// difference.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "velmorine/Backend.h"
#include "velmorine/core/DrawRecording.h"
#include "velmorine/core/InputState.h"
#include "velmorine/core/PngWriter.h"

namespace {

using velmorine::DrawRecording;
using velmorine::Image;
using velmorine::RecordedDraw;
using velmorine::Rect;
using velmorine::RectF;
using velmorine::Rgba;

Image Picture(int32_t width, int32_t height, uint32_t (*pixel)(int32_t x, int32_t y)) {
    Image image;
    image.width = width;
    image.height = height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.pixels.push_back(pixel(x, y));
        }
    }
    return image;
}

RecordedDraw Copy(uint32_t texture, Rect source, RectF to, bool mirror = false,
                  Rgba tint = Rgba{255, 255, 255, 255}) {
    RecordedDraw draw;
    draw.texture = texture;
    draw.source = source;
    draw.destination = to;
    draw.mirror = mirror;
    draw.colour = tint;
    return draw;
}

RecordedDraw Fill(RectF rect, Rgba colour) {
    RecordedDraw draw;
    draw.kind = RecordedDraw::Kind::kFill;
    draw.destination = rect;
    draw.colour = colour;
    return draw;
}

// The ways the engine draws, each where a rounding of the two paths could
// part: the opaque sky-like field copied, a transparent sprite strip and a
// glyph of soft edges at fractions of a pixel and stretched by the text's
// factors, mirrored, tinted, off the edges.
DrawRecording OwnDrawList() {
    DrawRecording list;
    list.textures.push_back(Picture(1024, 300, [](int32_t x, int32_t y) {
        return 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 3) & 0xFF) << 8 |
               uint32_t((x ^ y) & 0xFF);
    }));
    list.textures.push_back(Picture(96, 32, [](int32_t x, int32_t y) {
        const bool hole = (x / 4 + y / 4) % 3 == 0;
        return hole ? 0x00000000u
                    : 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 8) << 8 | 0x40;
    }));
    list.textures.push_back(Picture(13, 17, [](int32_t x, int32_t y) {
        const int32_t coverage = (x * 37 + y * 23) % 256;
        return uint32_t(coverage) << 24 | 0x00FFFFFFu;
    }));
    for (int step = 0; step < 8; ++step) {
        const double f = step * 0.25;
        std::vector<RecordedDraw> frame = {
            Copy(0, {0, 0, 1024, 300}, {-100 - 2.0 * step, 0, 1024, 300}),
            Copy(1, {32 * (step % 3), 0, 32, 32}, {100 + f, 120 + f, 64, 64}, step % 2 == 1),
            Copy(1, {0, 0, 32, 32}, {-20 + f, 450.5, 48, 48}, true),
            Copy(2, {0, 0, 13, 17}, {300 + f, 200 + f, 13 * 0.75, 17 * 0.75}, false,
                 Rgba{200, 180, 40, 220}),
            Copy(2, {0, 0, 13, 17}, {320.5, 210.25, 13 * 1.5, 17 * 1.5}, false,
                 Rgba{255, 255, 255, 128}),
            Copy(2, {0, 0, 13, 17}, {350.75 - f, 199.5 + f, 13 * 1.0, 17 * 1.0}),
            Copy(1, {64, 0, 32, 32}, {600.5, 20.5, 77.3, 51.1}, false, Rgba{90, 255, 255, 255}),
            Fill({10, 10, 50, 30}, Rgba{255, 0, 0, 128}),
            Fill({630, 470, 40, 40}, Rgba{0, 0, 255, 255}),
        };
        list.frames.push_back(frame);
    }
    return list;
}

class Window {
  public:
    Window(const DrawRecording& list, int32_t width, int32_t height)
        : backend_(velmorine::MakeSdlWindowBackend()) {
        velmorine::BackendOptions options;
        options.title = "Frame paths " + std::to_string(width) + "x" + std::to_string(height);
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        std::string error;
        if (!backend_->Open(options, &error)) {
            std::fprintf(stderr, "cannot open a %dx%d window: %s\n", width, height, error.c_str());
            backend_.reset();
            return;
        }
        for (const Image& image : list.textures) {
            textures_.push_back(backend_->CreateTexture(image));
        }
    }
    ~Window() {
        if (backend_) {
            backend_->Close();
        }
    }
    bool Ok() const { return backend_ != nullptr; }

    // Draws the frame and reads it back (before it is presented, as the
    // engine captures frames).
    bool Frame(const std::vector<RecordedDraw>& draws, Image& read) {
        backend_->PollEvents(input_);
        backend_->ClearFrame();
        for (const RecordedDraw& d : draws) {
            if (d.kind == RecordedDraw::Kind::kFill) {
                backend_->FillRect(
                    Rect{int64_t(d.destination.x), int64_t(d.destination.y),
                         int64_t(d.destination.width), int64_t(d.destination.height)},
                    d.colour);
            } else {
                backend_->Draw(textures_[d.texture], d.source, d.destination, d.mirror, d.colour);
            }
        }
        const bool ok = backend_->ReadFrame(read);
        backend_->Present();
        return ok;
    }

  private:
    std::unique_ptr<velmorine::Backend> backend_;
    std::vector<velmorine::BackendTexture> textures_;
    velmorine::InputState input_;
};

// Where GL leaves the outcome to each implementation's rounding: a pixel
// whose centre lies on an edge of a draw (is it covered?), or inside a
// stretched draw exactly between two texels (which one does nearest
// sampling take?). The frame texture, which GL keeps upside down, is drawn
// with its rows the other way round from the window's, so such a pixel
// may come out differently in the two (Mesa 22 parts them at edges only,
// Mesa 25 between texels too); no other may. "On" and "between" are exact
// but for the rounding of the arithmetic here.
bool UndecidedByGl(const std::vector<RecordedDraw>& draws, int32_t x, int32_t y) {
    constexpr double kNear = 1e-6;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= kNear; };
    const auto nearWhole = [&](double t) { return near(t, std::round(t)); };
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    for (const RecordedDraw& d : draws) {
        if (d.kind != RecordedDraw::Kind::kPicture) {
            continue;
        }
        const RectF& to = d.destination;
        const double right = to.x + to.width;
        const double bottom = to.y + to.height;
        const bool acrossX = cx >= to.x - kNear && cx <= right + kNear;
        const bool acrossY = cy >= to.y - kNear && cy <= bottom + kNear;
        if ((acrossX && (near(cy, to.y) || near(cy, bottom))) ||
            (acrossY && (near(cx, to.x) || near(cx, right)))) {
            return true;
        }
        if (acrossX && acrossY &&
            (nearWhole((cx - to.x) / to.width * double(d.source.width)) ||
             nearWhole((cy - to.y) / to.height * double(d.source.height)))) {
            return true;
        }
    }
    return false;
}

struct Difference {
    size_t pixels = 0;       // whose colour differs (the frame's alpha is not shown)
    size_t unexplained = 0;  // of them, where GL's rules decide (see UndecidedByGl)
};

Difference Compare(const std::vector<RecordedDraw>& draws, const Image& a, const Image& b) {
    Difference difference;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) {
            if (((a.At(x, y) ^ b.At(x, y)) & 0x00FFFFFFu) != 0) {
                ++difference.pixels;
                difference.unexplained += UndecidedByGl(draws, x, y) ? 0 : 1;
            }
        }
    }
    return difference;
}

// Compares every `step`th frame of the list; true when all are alike.
bool Compare(const std::string& name, const DrawRecording& list, size_t step,
             const std::string& outDir) {
    Window inWindow(list, 640, 480);
    Window scaled(list, 1280, 960);
    if (!inWindow.Ok() || !scaled.Ok()) {
        return false;
    }
    size_t failed = 0;
    size_t blankFrames = 0;
    size_t undecided = 0;
    size_t compared = 0;
    for (size_t i = 0; i < list.frames.size(); i += step, ++compared) {
        Image direct;
        Image throughTarget;
        if (!inWindow.Frame(list.frames[i], direct) ||
            !scaled.Frame(list.frames[i], throughTarget)) {
            std::printf("FAIL: %s, frame %zu: a window could not be read back\n", name.c_str(),
                        i + 1);
            return false;
        }
        bool blank = true;
        for (uint32_t p : direct.pixels) {
            blank = blank && (p & 0x00FFFFFFu) == 0;
        }
        blankFrames += blank ? 1 : 0;
        const Difference difference = Compare(list.frames[i], direct, throughTarget);
        undecided += difference.pixels - difference.unexplained;
        if (difference.unexplained != 0 && failed++ < 3) {
            const std::string stem = outDir + "/" + name + "-" + std::to_string(i + 1);
            velmorine::WritePng(stem + "-640x480.png", direct);
            velmorine::WritePng(stem + "-1280x960.png", throughTarget);
            std::printf(
                "FAIL: %s, frame %zu: %zu pixels differ, %zu of them not on a draw's "
                "edge or between two texels (%s-*.png)\n",
                name.c_str(), i + 1, difference.pixels, difference.unexplained, stem.c_str());
        }
    }
    if (blankFrames == compared) {
        std::printf("FAIL: %s: every frame read back black\n", name.c_str());
        return false;
    }
    std::printf(
        "%s: %zu frames, %zu differ between the 640x480 window and the scaled window's "
        "frame; %.1f pixels a frame on an edge or between two texels differ\n",
        name.c_str(), compared, failed, double(undecided) / double(compared));
    return failed == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [RECORDING ...]\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    bool alike = Compare("own-list", OwnDrawList(), 1, outDir);
    for (int i = 2; i < argc; ++i) {
        std::string error;
        const auto recording = velmorine::ReadDrawRecording(argv[i], &error);
        if (!recording || recording->frames.empty()) {
            std::printf("FAIL: %s\n", recording ? "a recording holds no frame" : error.c_str());
            alike = false;
            continue;
        }
        // Every other frame: a game's frames change little from one to the next.
        alike = Compare("recording-" + std::to_string(i - 1), *recording, 2, outDir) && alike;
    }
    return alike ? 0 : 1;
}
