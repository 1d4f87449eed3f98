// PNG files: 8-bit RGBA, deflated with zlib.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::vector<uint8_t> EncodePng(const RgbaPicture& picture);

}  // namespace assetgen
