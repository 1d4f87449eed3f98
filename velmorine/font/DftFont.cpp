// Reads .dft font files. Every field is checked before it is used, and every
// read goes through ByteReader, which knows the buffer's length, so no file
// can make the reader look outside it.
#include "velmorine/font/DftFont.h"

#include "velmorine/font/DftLayout.h"

namespace velmorine {
namespace {

// Reads little-endian numbers byte by byte, so neither the machine's byte order nor the alignment
// of a field matters. It only views the bytes; the buffer must outlive it.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Callers check the length first; these stay safe even if they did not.
    uint16_t U16(size_t at) const {
        // Comparing at with the size first keeps the subtraction from wrapping, and avoids at + 2,
        // which could overflow for a huge at.
        if (at > bytes_.size() || bytes_.size() - at < 2) {
            return 0;
        }
        // The low byte comes first: 0x34 then 0x12 reads as 0x1234.
        return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const {
        return static_cast<uint32_t>(U16(at)) | (static_cast<uint32_t>(U16(at + 2)) << 16);
    }

  private:
    std::span<const uint8_t> bytes_;
};

std::optional<DftFont> Fail(FileRefusal* refusal, FileFault fault, const char* why) {
    Refuse(refusal, fault, why);
    return std::nullopt;
}

}  // namespace

// Checks the header first, then each glyph entry with its bitmap, and stops at the first broken
// rule. The font is built in a local, so a refusal at a late glyph never hands out a half-filled
// one.
std::optional<DftFont> ParseDftFont(std::span<const uint8_t> bytes, FileRefusal* refusal) {
    using namespace dft;
    // This must come first: 4116 bytes cover the header (20) and the table (256 * 16), so the
    // direct reads of the magic and the fixed-position reads below stay inside the buffer.
    if (bytes.size() < kBitmapsStart) {
        return Fail(refusal, FileFault::kCutShort, "file shorter than header and glyph table");
    }
    const ByteReader in(bytes);
    if (bytes[0] != kMagic[0] || bytes[1] != kMagic[1] || bytes[2] != kMagic[2] ||
        bytes[3] != kMagic[3]) {
        return Fail(refusal, FileFault::kNotAFont, "bad magic");
    }
    if (in.U16(kVersionAt) != kVersion) {
        return Fail(refusal, FileFault::kUnusableVariant, "unsupported version");
    }
    if (in.U16(kGlyphCountAt) != kGlyphCount) {
        return Fail(refusal, FileFault::kDamaged, "glyph count is not 256");
    }
    if (in.U16(kHeaderReservedAt) != 0) {
        return Fail(refusal, FileFault::kDamaged, "header reserved field not 0");
    }
    const uint64_t sizeField = in.U32(kFileSizeAt);
    if (sizeField > bytes.size()) {
        return Fail(refusal, FileFault::kCutShort, "file shorter than its size field says");
    }
    // Past this point the size field equals the buffer's length, so the bitmap check below can use
    // bytes.size().
    if (sizeField < bytes.size()) {
        return Fail(refusal, FileFault::kDamaged, "file longer than its size field says");
    }

    DftFont font;
    font.lineHeight = in.U16(kLineHeightAt);
    font.baseline = in.U16(kBaselineAt);
    font.oversample = in.U16(kOversampleAt);
    if (font.lineHeight < 1 || font.lineHeight > kMaxLineHeight) {
        return Fail(refusal, FileFault::kDamaged, "line height out of range");
    }
    // A baseline equal to the line height is accepted, and so is 0.
    if (font.baseline > font.lineHeight) {
        return Fail(refusal, FileFault::kDamaged, "baseline below the line");
    }
    if (font.oversample < 1 || font.oversample > kMaxOversample) {
        return Fail(refusal, FileFault::kDamaged, "oversample out of range");
    }

    for (size_t code = 0; code < kGlyphCount; ++code) {
        // The character code is the index into the table: code 65 has its entry at 20 + 65 * 16 =
        // 1060.
        const size_t at = kGlyphTableStart + code * kGlyphEntrySize;
        const uint32_t offset = in.U32(at + kGlyphOffsetAt);
        DftGlyph& glyph = font.glyphs[code];
        glyph.width = in.U16(at + kGlyphWidthAt);
        glyph.height = in.U16(at + kGlyphHeightAt);
        glyph.offsetX = in.I16(at + kGlyphOffsetXAt);
        glyph.offsetY = in.I16(at + kGlyphOffsetYAt);
        glyph.advance = in.I16(at + kGlyphAdvanceAt);
        if (glyph.width > kMaxGlyphSide || glyph.height > kMaxGlyphSide) {
            return Fail(refusal, FileFault::kDamaged, "glyph size out of range");
        }
        if (glyph.advance < 0) {
            return Fail(refusal, FileFault::kDamaged, "negative glyph advance");
        }
        if (in.U16(at + kGlyphReservedAt) != 0) {
            return Fail(refusal, FileFault::kDamaged, "glyph reserved field not 0");
        }
        // Both factors are at most 1024 and the sum is taken in 64 bits, so
        // neither can wrap whatever the file says.
        const uint64_t size = static_cast<uint64_t>(glyph.width) * glyph.height;
        // One zero side is enough to make a glyph empty. It keeps its advance, so it can still
        // move the pen as a space does, and its coverage stays empty. Its offset must be 0, as the
        // writer stores it.
        if (size == 0) {
            if (offset != 0) {
                return Fail(refusal, FileFault::kDamaged, "empty glyph with a bitmap offset");
            }
            continue;
        }
        // A smaller offset would point into the header or table. A 10 by 12 glyph at offset 4116
        // needs a file of at least 4236 bytes.
        if (offset < kBitmapsStart || static_cast<uint64_t>(offset) + size > bytes.size()) {
            return Fail(refusal, FileFault::kCutShort, "glyph bitmap outside the file");
        }
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        // The pixels are copied, so the font does not depend on the file's buffer after the
        // return.
        glyph.coverage.assign(first, first + static_cast<std::ptrdiff_t>(size));
    }
    return font;
}

}  // namespace velmorine
