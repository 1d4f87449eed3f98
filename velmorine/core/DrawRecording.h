// A draw list recorded from a run: every picture the backend was given and,
// frame by frame, every clear, draw and fill, as the engine made them. The
// window-frame benchmark replays it through the engine's window backend and
// through plain SDL calls; the window tests replay it to compare the
// window's drawing paths.
//
// The file is a stream of records in the machine's own byte order (it is
// read back on the machine that wrote it): the magic, then records that
// each start with one tag byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "velmorine/core/Colour.h"
#include "velmorine/core/Geometry.h"
#include "velmorine/core/Image.h"

namespace velmorine {

struct RecordedDraw {
    enum class Kind : uint8_t { kPicture, kFill };
    Kind kind = Kind::kPicture;
    uint32_t texture = 0;  // kPicture: an index into DrawRecording::textures
    Rect source;           // kPicture
    RectF destination;     // kPicture; kFill: the filled rectangle
    bool mirror = false;   // kPicture
    Rgba colour;           // kPicture: the tint; kFill: the colour
};

struct DrawRecording {
    std::vector<Image> textures;
    // Each frame: what was drawn between its clear and its present.
    std::vector<std::vector<RecordedDraw>> frames;
};

// Writes a recording as the run goes. Write errors are kept and reported by
// Ok(), so that a full disk does not disturb the run.
class DrawRecordingWriter {
  public:
    explicit DrawRecordingWriter(const std::string& path);
    ~DrawRecordingWriter();
    DrawRecordingWriter(const DrawRecordingWriter&) = delete;
    DrawRecordingWriter& operator=(const DrawRecordingWriter&) = delete;

    bool Ok() const { return file_ != nullptr && !failed_; }

    // Returns the texture's index in the recording.
    uint32_t Texture(const Image& image);
    void Clear();
    void Draw(uint32_t texture, const Rect& source, const RectF& destination, bool mirror,
              Rgba tint);
    void Fill(const Rect& rect, Rgba colour);
    void Present();

  private:
    void Put(const void* data, size_t size);
    template <typename T>
    void Put(const T& value) {
        Put(&value, sizeof value);
    }

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    uint32_t textures_ = 0;
};

// Reads a whole recording; on failure says why in `error`. Draws outside a
// frame (before the first clear) and a frame never presented are dropped.
std::optional<DrawRecording> ReadDrawRecording(const std::string& path, std::string* error);

}  // namespace velmorine
