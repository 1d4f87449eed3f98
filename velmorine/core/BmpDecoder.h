// Reader of Windows BMP pictures: 1, 4 and 8 bits per pixel with a palette,
// 24 bits, and 32 bits (plain or with bit-field masks), bottom-up or
// top-down. Compressed (RLE) files are refused. The picture is opaque: any
// alpha stored in the file is ignored, transparency comes from the colour
// key. Plain C++: it never reads outside the bytes it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "velmorine/core/DamagedFileReasons.h"
#include "velmorine/core/Image.h"

namespace velmorine {

// Larger pictures are refused rather than allocated.
inline constexpr int32_t kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t(64) * 1024 * 1024;

// Nothing when the bytes are refused, saying why in *refusal when it is given.
std::optional<Image> DecodeBmp(std::span<const uint8_t> bytes, FileRefusal* refusal = nullptr);

}  // namespace velmorine
