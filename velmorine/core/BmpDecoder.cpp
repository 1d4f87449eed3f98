/*
 * Turns the bytes of a BMP file into an opaque image, top row first. The header is checked field
 * by field, then the masks or the palette are read, and the extent of the pixel data is compared
 * with the file's size before the image is allocated. U16 and U32 index without a check of their
 * own, so each size test has to stay ahead of the reads it covers. Every refusal leaves through
 * Fail, which fills in the caller's refusal and yields nothing.
 */
#include "velmorine/core/BmpDecoder.h"

#include <bit>

namespace velmorine {
namespace {

uint32_t U16(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

std::optional<Image> Fail(FileRefusal* refusal, FileFault fault, const char* why) {
    Refuse(refusal, fault, why);
    return std::nullopt;
}

// Scales a field of `mask` in `value` to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // A zero mask has no lowest set bit: the shift would be 32 and the division below would be by
    // zero.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const uint32_t field = (value & mask) >> shift;
    const uint32_t max = mask >> shift;
    // Rounds to the nearest value. With mask 0x7C00 the shift is 10 and max is 31, so a field of
    // 16 gives (16 * 255 + 15) / 31 = 132. The product needs 64 bits because a mask may be up to
    // 32 bits wide.
    return uint32_t((uint64_t(field) * 255 + max / 2) / max);
}

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

}  // namespace

std::optional<Image> DecodeBmp(std::span<const uint8_t> bytes, FileRefusal* refusal) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return Fail(refusal, FileFault::kNotAPicture, "not a BMP file");
    }
    if (bytes.size() < 26) {
        return Fail(refusal, FileFault::kCutShort, "truncated BMP header");
    }
    const uint32_t dataOffset = U32(bytes, 10);
    const uint32_t headerSize = U32(bytes, 14);
    if (headerSize < 40) {
        return Fail(refusal, FileFault::kUnusableVariant, "unsupported BMP header");
    }
    // Since headerSize is at least 40, passing this leaves at least 54 bytes, enough for the fixed
    // fields read below. The sum is 64-bit so that a huge headerSize cannot wrap.
    if (14 + uint64_t(headerSize) > bytes.size()) {
        return Fail(refusal, FileFault::kCutShort, "truncated BMP header");
    }
    const int32_t width = int32_t(U32(bytes, 18));
    const int32_t rawHeight = int32_t(U32(bytes, 22));
    const uint32_t bits = U16(bytes, 28);
    const uint32_t compression = U32(bytes, 30);
    uint32_t paletteCount = U32(bytes, 46);
    const bool topDown = rawHeight < 0;
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
        return Fail(refusal, FileFault::kDamaged, "bad picture size");
    }
    const int32_t height = topDown ? -rawHeight : rawHeight;
    // The sides alone are not enough: 16384 by 16384 passes them but is 268435456 pixels, four
    // times the limit.
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t(width) * height > kMaxPicturePixels) {
        return Fail(refusal, FileFault::kTooLarge, "picture too large");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return Fail(refusal, FileFault::kUnusableVariant, "unsupported bits per pixel");
    }
    if (!(compression == kRgb || (compression == kBitFields && bits == 32))) {
        return Fail(refusal, FileFault::kUnusableVariant, "compressed BMP files are not supported");
    }
    uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    if (compression == kBitFields) {
        // The masks follow a 40-byte header, or sit inside a larger one.
        const size_t at = 14 + 40;
        if (at + 12 > bytes.size()) {
            return Fail(refusal, FileFault::kCutShort, "truncated bit-field masks");
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = U32(bytes, at + size_t(i) * 4);
        }
    }
    uint32_t palette[256] = {};
    if (bits <= 8) {
        const uint32_t maxColours = 1u << bits;
        // A count of 0 stands for the full palette, 16 entries at 4 bits. Larger counts are cut to
        // what an index can reach, which also keeps the loop inside the 256 entries.
        if (paletteCount == 0 || paletteCount > maxColours) {
            paletteCount = maxColours;
        }
        const uint64_t paletteAt = 14 + uint64_t(headerSize);
        if (paletteAt + uint64_t(paletteCount) * 4 > bytes.size()) {
            return Fail(refusal, FileFault::kCutShort, "truncated palette");
        }
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const size_t at = size_t(paletteAt) + i * 4;
            palette[i] = 0xFF000000u | uint32_t(bytes[at + 2]) << 16 |
                         uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at]);
        }
    }
    // Rows are padded to whole 4-byte words: 5 pixels of 24 bits are 120 bits, which take 16
    // bytes.
    const uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (uint64_t(dataOffset) + rowBytes * uint64_t(height) > bytes.size()) {
        return Fail(refusal, FileFault::kCutShort, "truncated pixel data");
    }
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        // In a bottom-up file of 3 rows, the top row of the image is file row 2.
        const int32_t fileRow = topDown ? y : height - 1 - y;
        const size_t row = size_t(dataOffset + rowBytes * uint64_t(fileRow));
        uint32_t* out = &image.pixels[size_t(y) * size_t(width)];
        for (int32_t x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bits == 24) {
                const size_t at = row + size_t(x) * 3;
                argb = uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at];
            } else if (bits == 32) {
                const uint32_t v = U32(bytes, row + size_t(x) * 4);
                argb =
                    Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 | Channel(v, masks[2]);
            } else {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bitAt 12:
                // byte 1, shift 0, its low half.
                const size_t bitAt = size_t(x) * bits;
                const uint32_t byte = bytes[row + bitAt / 8];
                const uint32_t shift = 8 - bits - uint32_t(bitAt % 8);
                const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
                // A short palette may leave indices without an entry; these become black.
                argb = index < paletteCount ? palette[index] : 0;
            }
            out[x] = argb | 0xFF000000u;
        }
    }
    return image;
}

}  // namespace velmorine
