/*
 * Packs several pictures into one icon file: a header, a directory with one entry a picture, then
 * the PNG data in the same order. The images are encoded first because the directory needs their
 * byte sizes.
 */
#include "Ico.h"

#include "Bytes.h"
#include "Png.h"

namespace assetgen {

std::vector<uint8_t> EncodeIco(const std::vector<RgbaPicture>& sizes) {
    std::vector<std::vector<uint8_t>> images;
    for (const RgbaPicture& picture : sizes) {
        images.push_back(EncodePng(picture));
    }
    Bytes b;
    b.U16le(0);
    b.U16le(1);  // an icon, not a cursor
    b.U16le(static_cast<uint32_t>(sizes.size()));
    // The first image follows the 6-byte header and the 16-byte entries, so three sizes put it at
    // 54.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        b.U8(sizes[i].width >= 256 ? 0 : sizes[i].width);  // 0 stands for 256
        b.U8(sizes[i].height >= 256 ? 0 : sizes[i].height);
        b.U8(0);  // no palette
        b.U8(0);
        b.U16le(1);   // planes
        b.U16le(32);  // bits a pixel
        b.U32le(static_cast<uint32_t>(images[i].size()));
        b.U32le(offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) {
        b.Append(image);
    }
    return b.Data();
}

}  // namespace assetgen
