/*
 * Builds a complete PNG in memory and then saves it in one write. EncodePng lays the pixels out as
 * rows, StoredZlib wraps them, and PutChunk frames each part with its length and checksum. PNG
 * numbers and the zlib checksum go out high byte first through PutU32, but the lengths inside
 * stored blocks go low byte first.
 */
#include "velmorine/core/PngWriter.h"

#include <array>
#include <fstream>

#include "velmorine/core/FileAccess.h"

namespace velmorine {
namespace {

// Entry n is what eight single-bit CRC steps make of byte n, so Crc32 can take a whole byte per
// lookup.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(v >> shift));
    }
}

// The length counts the data alone, while the checksum covers the type and the data; `start` is
// therefore taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks around `raw`.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    // A stored block's length has 16 bits, hence the limit of 65535: 70000 bytes become blocks of
    // 65535 and 4465, and only the second is marked last. The test comes at the end so that empty
    // input still gets the one final block a stream needs.
    do {
        const size_t size = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + size == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(size));
        z.push_back(uint8_t(size >> 8));
        // The length is repeated with its bits inverted, as the stored block format requires.
        z.push_back(uint8_t(~size));
        z.push_back(uint8_t(~size >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + size));
        at += size;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes. Reducing at each step keeps both sums below 65521, so
    // each fits its 16-bit half.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(image.width));
    PutU32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    PutChunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    // Each row takes one filter byte and three bytes per pixel: 640x480 needs 480 * 1921 = 922080
    // bytes.
    raw.reserve(size_t(image.height) * (size_t(image.width) * 3 + 1));
    for (int32_t y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            // Red, green and blue come from the low 24 bits; the top byte is dropped, since the
            // header declares no alpha.
            raw.push_back(uint8_t(p >> 16));
            raw.push_back(uint8_t(p >> 8));
            raw.push_back(uint8_t(p));
        }
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = EncodePng(image);
    std::ofstream file(FilePath(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace velmorine
