/*
 * Packs an RGBA picture into a PNG byte stream held in memory. EncodePng lays the rows out with
 * their filter bytes, deflates them as one block and passes each part to Chunk for framing. A
 * failed deflate throws, so no partial file is returned.
 */
#include "Png.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

#include "Bytes.h"

namespace assetgen {

namespace {

void Chunk(Bytes& out, const std::string& type, const std::vector<uint8_t>& body) {
    // The length counts the body alone, while the CRC covers type and body, so IEND has length 0
    // but still a CRC over its four letters.
    out.U32be(static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), body.begin(), body.end());
    out.Append(typed);
    out.U32be(static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaPicture& picture) {
    const size_t stride = static_cast<size_t>(picture.width) * 4;
    std::vector<uint8_t> raw;
    // One extra byte per row holds the filter type: a 2x2 picture takes (8 + 1) * 2 = 18 bytes.
    raw.reserve((stride + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);  // no filter
        const auto row = picture.rgba.begin() + static_cast<std::ptrdiff_t>(y * stride);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // Goes in as the buffer's capacity and comes back as the bytes written, hence the resize
    // below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot deflate a PNG picture");
    }
    packed.resize(packedSize);

    Bytes header;
    header.U32be(static_cast<uint32_t>(picture.width));
    header.U32be(static_cast<uint32_t>(picture.height));
    header.U8(8);  // bits per channel
    header.U8(6);  // RGBA
    // Deflate compression, the standard filter set, no interlacing.
    header.U8(0), header.U8(0), header.U8(0);
    Bytes out;
    out.Append({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    Chunk(out, "IHDR", header.Data());
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out.Data();
}

}  // namespace assetgen
