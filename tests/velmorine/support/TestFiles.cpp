/*
 * Builds small image and font files in memory for tests, writes bytes to disk, and reads captured
 * PNG files back into pixels. The builders append little-endian fields and patch in offsets and
 * sizes once the data is laid out, while the PNG reader takes big-endian fields. Failures to write
 * a file or to read a capture are thrown as exceptions, so a test stops there instead of comparing
 * bad data.
 */
#include "tests/velmorine/support/TestFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmorine::test {
namespace {

// Keeps the low 16 bits, low byte first; higher bits are dropped, which Put32 relies on for its
// upper half.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}
// Overwrites four bytes that must already exist; it does not grow the vector.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
}
// Uses at(), so a field past the end of a truncated file throws instead of reading stray memory.
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 |
           b.at(at + 3);
}

}  // namespace

// The pixel function is asked with y counted from the top in both row orders, so one picture can
// be written either way and should load the same.
std::vector<uint8_t> MakeBmp(const BmpLayout& layout) {
    const uint32_t paletteSize = layout.bits == 8 ? uint32_t(layout.palette.size()) : 0;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16.
    const uint32_t rowBytes = ((uint32_t(layout.width) * uint32_t(layout.bits) + 31) / 32) * 4;
    const uint32_t dataOffset = 14 + 40 + paletteSize * 4;
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, 0);  // file size, set below
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, 40);
    Put32(out, uint32_t(layout.width));
    // A negative height marks rows stored from the top down.
    Put32(out, uint32_t(layout.topDown ? -layout.height : layout.height));
    Put16(out, 1);
    Put16(out, uint32_t(layout.bits));
    Put32(out, 0);  // no compression
    Put32(out, rowBytes * uint32_t(layout.height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, paletteSize);
    Put32(out, 0);
    for (uint32_t colour : layout.palette) {
        if (layout.bits == 8) {
            Put32(out, colour & 0xFFFFFFu);  // B, G, R, 0 in the file
        }
    }
    for (int32_t row = 0; row < layout.height; ++row) {
        // Bottom-up files start with the last row: with height 48, row 0 holds y 47.
        const int32_t y = layout.topDown ? row : layout.height - 1 - row;
        const size_t start = out.size();
        for (int32_t x = 0; x < layout.width; ++x) {
            const uint32_t p = layout.pixel(x, y);
            if (layout.bits == 8) {
                // At 8 bits the pixel function returns a palette index, not a colour.
                out.push_back(uint8_t(p));
            } else {
                out.push_back(uint8_t(p));
                out.push_back(uint8_t(p >> 8));
                out.push_back(uint8_t(p >> 16));
                if (layout.bits == 32) {
                    out.push_back(0x00);  // alpha the engine must ignore
                }
            }
        }
        out.resize(start + rowBytes, 0);
    }
    Set32(out, 2, uint32_t(out.size()));
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers it.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Understands only uncompressed (stored) blocks and 8-bit RGB rows without filtering; checksums
// are not compared.
Image ReadCapturePng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("no capture " + path);
    }
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
    Image image;
    std::vector<uint8_t> zlib;
    // Skips the 8-byte signature. Each chunk is its data plus 12 bytes: length, type and checksum.
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint32_t length = Big32(b, at);
        const std::string type(b.begin() + long(at + 4), b.begin() + long(at + 8));
        if (type == "IHDR") {
            image.width = int32_t(Big32(b, at + 8));
            image.height = int32_t(Big32(b, at + 12));
        } else if (type == "IDAT") {
            // The data chunks form one stream, so they are joined before any block is read.
            zlib.insert(zlib.end(), b.begin() + long(at + 8), b.begin() + long(at + 8 + length));
        }
        at += 12 + length;
    }
    std::vector<uint8_t> raw;
    // Starts after the 2-byte zlib header. A stored block has 5 bytes before its data: a flag
    // byte, the length and its complement. A length fits in 16 bits, so larger images need several
    // blocks.
    for (size_t at = 2; at + 5 <= zlib.size();) {
        const bool last = (zlib[at] & 1) != 0;
        const size_t size = size_t(zlib[at + 1]) | size_t(zlib[at + 2]) << 8;
        raw.insert(raw.end(), zlib.begin() + long(at + 5), zlib.begin() + long(at + 5 + size));
        at += 5 + size;
        if (last) {
            break;
        }
    }
    // Each row has one filter byte before its pixels: a 300 by 100 image needs 901 * 100 = 90100
    // bytes.
    const size_t stride = size_t(image.width) * 3 + 1;
    if (raw.size() != stride * size_t(image.height)) {
        throw std::runtime_error("unexpected capture layout in " + path);
    }
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const size_t at = size_t(y) * stride + 1 + size_t(x) * 3;
            image.pixels.push_back(0xFF000000u | uint32_t(raw[at]) << 16 |
                                   uint32_t(raw[at + 1]) << 8 | raw[at + 2]);
        }
    }
    return image;
}

// Lays out a header, 256 glyph entries of 16 bytes and then the bitmaps, which start at 20 + 4096
// = 4116. Codes not in the list keep an entry of zeros. Each bitmap is filled with a single
// coverage value.
std::vector<uint8_t> MakeDft(uint16_t lineHeight, uint16_t oversample,
                             const std::vector<TestGlyph>& glyphs) {
    constexpr size_t kTableStart = 20;
    constexpr size_t kBitmapsStart = kTableStart + 256 * 16;
    std::vector<uint8_t> out(kBitmapsStart, 0);
    out[0] = 'D';
    out[1] = 'F';
    out[2] = 'T';
    out[3] = '1';
    auto set16 = [&](size_t at, uint32_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    set16(4, 1);
    set16(6, lineHeight);
    set16(8, lineHeight);
    set16(10, oversample);
    set16(12, 256);
    for (const TestGlyph& g : glyphs) {
        const size_t entry = kTableStart + size_t(g.code) * 16;
        if (g.width > 0 && g.height > 0) {
            // The offset is taken before the bitmap is appended, so it points at its first byte. A
            // glyph without area keeps offset 0 but still gets its advance.
            Set32(out, entry, uint32_t(out.size()));
            out.insert(out.end(), size_t(g.width) * g.height, g.coverage);
        }
        set16(entry + 4, g.width);
        set16(entry + 6, g.height);
        // The cast keeps negative offsets as two's complement: -1 is stored as 0xFFFF.
        set16(entry + 8, uint16_t(g.offsetX));
        set16(entry + 10, uint16_t(g.offsetY));
        set16(entry + 12, uint16_t(g.advance));
    }
    // The total size is known only after the last bitmap.
    Set32(out, 16, uint32_t(out.size()));
    return out;
}

// The process id keeps test processes that run side by side apart. A second call with the same
// name in one process empties the directory again, and removing it at the end is left to the
// caller.
std::string TempDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmorine-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace velmorine::test
