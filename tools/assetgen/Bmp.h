// Uncompressed BMP files: 24-bit, and 32-bit with an alpha channel.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::vector<uint8_t> EncodeBmp24(const Picture& picture);
// 32 bits a pixel with a version-4 header whose masks name the alpha byte,
// so that readers which honour it keep the soft edges.
std::vector<uint8_t> EncodeBmp32(const RgbaPicture& picture);

}  // namespace assetgen
