// Windows icon files: several sizes of one icon, each stored as a PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::vector<uint8_t> EncodeIco(const std::vector<RgbaPicture>& sizes);

}  // namespace assetgen
