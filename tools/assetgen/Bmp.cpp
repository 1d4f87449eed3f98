#include "Bmp.h"

#include "Bytes.h"

namespace assetgen {

std::vector<uint8_t> EncodeBmp24(const Picture& picture) {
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

}  // namespace assetgen
