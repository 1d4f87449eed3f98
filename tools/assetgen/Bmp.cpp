/*
 * Lays out a picture as the bytes of a BMP file: file header, info header, then pixel rows,
 * appended in that order to a Bytes buffer. The headers hold the sizes, so both encoders work
 * these out from width and height first, and the pixel loops must then emit exactly that many
 * bytes. The result is returned in memory, not written to disk.
 */
#include "Bmp.h"

#include "Bytes.h"

namespace assetgen {

std::vector<uint8_t> EncodeBmp24(const Picture& picture) {
    // BMP rows start on 4-byte boundaries, so the row length is rounded up: width 5 needs 15 bytes
    // and takes 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
    Bytes b;
    b.Text("BM");
    b.U32le(14 + 40 + imageBytes);
    b.U32le(0);
    b.U32le(14 + 40);
    b.U32le(40);  // BITMAPINFOHEADER
    b.U32le(static_cast<uint32_t>(picture.width));
    b.U32le(static_cast<uint32_t>(picture.height));  // positive: rows bottom-up
    b.U16le(1);
    b.U16le(24);
    b.U32le(0);  // no compression
    b.U32le(imageBytes);
    b.U32le(2835);  // 72 dpi
    b.U32le(2835);
    b.U32le(0);
    b.U32le(0);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb8& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            b.U8(p.b), b.U8(p.g), b.U8(p.r);
        }
        for (uint32_t pad = static_cast<uint32_t>(picture.width) * 3; pad < rowBytes; ++pad) {
            b.U8(0);
        }
    }
    return b.Data();
}

std::vector<uint8_t> EncodeBmp32(const RgbaPicture& picture) {
    constexpr uint32_t kHeaderBytes = 108;  // BITMAPV4HEADER
    // Four bytes a pixel keep each row aligned without padding.
    const uint32_t imageBytes =
        static_cast<uint32_t>(picture.width) * static_cast<uint32_t>(picture.height) * 4;
    Bytes b;
    b.Text("BM");
    b.U32le(14 + kHeaderBytes + imageBytes);
    b.U32le(0);
    b.U32le(14 + kHeaderBytes);
    b.U32le(kHeaderBytes);
    b.U32le(static_cast<uint32_t>(picture.width));
    b.U32le(static_cast<uint32_t>(picture.height));  // positive: rows bottom-up
    b.U16le(1);
    b.U16le(32);
    b.U32le(3);  // bit fields: the masks below
    b.U32le(imageBytes);
    b.U32le(2835);  // 72 dpi
    b.U32le(2835);
    b.U32le(0);
    b.U32le(0);
    b.U32le(0x00FF0000);  // red
    b.U32le(0x0000FF00);  // green
    b.U32le(0x000000FF);  // blue
    b.U32le(0xFF000000);  // alpha
    b.Text("BGRs");       // the sRGB colour space, as the header spells it
    for (int i = 0; i < 12; ++i) {
        b.U32le(0);  // end points and gamma, unused with sRGB
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            // The masks apply to a little-endian 32-bit value, so blue, the lowest byte, goes
            // first and alpha last.
            b.U8(p[2]), b.U8(p[1]), b.U8(p[0]), b.U8(p[3]);
        }
    }
    return b.Data();
}

}  // namespace assetgen
