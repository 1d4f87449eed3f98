/*
 * Stores a run's pictures and drawing calls as binary records and rebuilds them as textures and
 * frames. The writer sends each call as a tag byte followed by its fields through Put; the reader
 * loads the whole file and walks it with a Cursor, choosing by tag which fields to take. Records
 * carry no length, so the order and width of the fields must stay the same on both sides. Textures
 * are numbered by their order in the file, so a picture has to be written before the draws that
 * use it.
 */
#include "velmorine/core/DrawRecording.h"

#include <cstring>

#include "velmorine/core/FileAccess.h"

namespace velmorine {
namespace {

// Listed as single characters, so there is no closing zero and sizeof is the 8 bytes written and
// compared.
constexpr char kMagic[8] = {'V', 'D', 'R', 'A', 'W', 'S', '0', '1'};
constexpr uint8_t kTextureTag = 'T';
constexpr uint8_t kClearTag = 'C';
constexpr uint8_t kDrawTag = 'D';
constexpr uint8_t kFillTag = 'F';
constexpr uint8_t kPresentTag = 'P';
// With both sides held to this, a picture has at most 16384 * 16384 = 2^28 pixels, or 2^30 bytes,
// which a 32-bit size_t still holds.
constexpr int32_t kLargestSide = 16384;

// Keeps a reference, so the vector must outlive the cursor. at_ never passes the end, which keeps
// the subtraction in Left() from wrapping.
class Cursor {
  public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ == bytes_.size(); }
    size_t Left() const { return bytes_.size() - at_; }
    template <typename T>
    bool Take(T& value) {
        return Take(&value, sizeof value);
    }
    bool Take(void* data, size_t size) {
        if (Left() < size) {
            return false;
        }
        // Copied bytewise because fields are not aligned: a picture's width follows its one-byte
        // tag directly.
        std::memcpy(data, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

bool TakeColour(Cursor& in, Rgba& colour) {
    uint8_t c[4];
    if (!in.Take(c, sizeof c)) {
        return false;
    }
    colour = Rgba{c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

DrawRecordingWriter::DrawRecordingWriter(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ != nullptr) {
        Put(kMagic, sizeof kMagic);
    }
}

DrawRecordingWriter::~DrawRecordingWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void DrawRecordingWriter::Put(const void* data, size_t size) {
    // After the first failure nothing more is written, so no record follows a gap.
    if (Ok() && std::fwrite(data, 1, size, file_) != size) {
        failed_ = true;
    }
}

uint32_t DrawRecordingWriter::Texture(const Image& image) {
    Put(kTextureTag);
    Put(image.width);
    Put(image.height);
    // The reader expects exactly width * height pixels here; any other number would shift every
    // record after it.
    Put(image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
    return textures_++;
}

void DrawRecordingWriter::Clear() {
    Put(kClearTag);
}

void DrawRecordingWriter::Draw(uint32_t texture, const Rect& source, const RectF& destination,
                               bool mirror, Rgba tint) {
    Put(kDrawTag);
    Put(texture);
    // Arrays go out in one piece without padding. A draw is 1 + 4 + 32 + 32 + 1 + 4 = 74 bytes.
    const int64_t from[4] = {source.x, source.y, source.width, source.height};
    Put(from);
    const double to[4] = {destination.x, destination.y, destination.width, destination.height};
    Put(to);
    Put(uint8_t(mirror ? 1 : 0));
    const uint8_t colour[4] = {tint.r, tint.g, tint.b, tint.a};
    Put(colour);
}

void DrawRecordingWriter::Fill(const Rect& rect, Rgba colour) {
    Put(kFillTag);
    const int64_t r[4] = {rect.x, rect.y, rect.width, rect.height};
    Put(r);
    const uint8_t c[4] = {colour.r, colour.g, colour.b, colour.a};
    Put(c);
}

void DrawRecordingWriter::Present() {
    Put(kPresentTag);
    // Flushing at each present brings out errors on buffered data while the run goes on.
    if (Ok() && std::fflush(file_) != 0) {
        failed_ = true;
    }
}

std::optional<DrawRecording> ReadDrawRecording(const std::string& path, std::string* error) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    Cursor in(*bytes);
    char magic[sizeof kMagic];
    if (!in.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        *error = path + " is not a draw recording";
        return std::nullopt;
    }
    DrawRecording recording;
    std::vector<RecordedDraw> frame;
    bool inFrame = false;
    while (!in.AtEnd()) {
        uint8_t tag = 0;
        in.Take(tag);
        bool whole = true;
        if (tag == kTextureTag) {
            Image image;
            // The signs are tested before the casts to size_t, and the size before the resize, so
            // a damaged header cannot ask for a huge buffer. With 23 bytes left, a 3 by 2 picture
            // fails: 23 / 4 = 5, fewer than its 6 pixels.
            whole = in.Take(image.width) && in.Take(image.height) && image.width >= 0 &&
                    image.height >= 0 && image.width <= kLargestSide &&
                    image.height <= kLargestSide &&
                    in.Left() / sizeof(uint32_t) >= size_t(image.width) * size_t(image.height);
            if (whole) {
                image.pixels.resize(size_t(image.width) * size_t(image.height));
                in.Take(image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
                recording.textures.push_back(std::move(image));
            }
        } else if (tag == kClearTag) {
            frame.clear();
            inFrame = true;
        } else if (tag == kDrawTag || tag == kFillTag) {
            RecordedDraw draw;
            if (tag == kDrawTag) {
                int64_t from[4];
                double to[4];
                uint8_t mirror = 0;
                whole = in.Take(draw.texture) && in.Take(from) && in.Take(to) && in.Take(mirror) &&
                        TakeColour(in, draw.colour) && draw.texture < recording.textures.size();
                draw.source = Rect{from[0], from[1], from[2], from[3]};
                draw.destination = RectF{to[0], to[1], to[2], to[3]};
                draw.mirror = mirror != 0;
            } else {
                int64_t r[4];
                whole = in.Take(r) && TakeColour(in, draw.colour);
                draw.kind = RecordedDraw::Kind::kFill;
                draw.destination = RectF{double(r[0]), double(r[1]), double(r[2]), double(r[3])};
            }
            // A draw outside a frame is still parsed in full, since the next tag is found only by
            // taking its fields.
            if (whole && inFrame) {
                frame.push_back(draw);
            }
        } else if (tag == kPresentTag) {
            if (inFrame) {
                recording.frames.push_back(std::move(frame));
                // A moved-from vector has unspecified contents, so it is emptied explicitly.
                frame.clear();
            }
            inFrame = false;
        } else {
            *error = path + ": unknown record " + std::to_string(int(tag));
            // Without a length the unknown record cannot be skipped.
            return std::nullopt;
        }
        if (!whole) {
            *error = path + " is cut short or damaged";
            return std::nullopt;
        }
    }
    return recording;
}

}  // namespace velmorine
