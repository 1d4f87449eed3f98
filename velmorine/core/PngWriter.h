// Writes an image as a PNG file: 8-bit RGB, no filtering, the zlib stream
// made of stored (uncompressed) deflate blocks. Simple and exact; the files
// are about as large as the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velmorine/core/Image.h"

namespace velmorine {

std::vector<uint8_t> EncodePng(const Image& image);
bool WritePng(const std::string& path, const Image& image);

}  // namespace velmorine
