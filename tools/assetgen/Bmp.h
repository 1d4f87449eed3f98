// 24-bit uncompressed BMP files.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::vector<uint8_t> EncodeBmp24(const Picture& picture);

}  // namespace assetgen
