// Where one frame of a sprite strip lies in its picture, and where a draw
// lands on the screen.
#pragma once

#include <cstdint>
#include <optional>

#include "velmorine/core/Geometry.h"

namespace velmorine {

// A picture of framesAcross x framesDown equal frames, numbered from 1 left
// to right, then row by row downwards. Each frame is the picture's width
// divided by framesAcross (and height by framesDown), rounded down; pixels
// left over at the right and bottom belong to no frame. Nothing for a frame
// number out of range, counts below 1, or frames less than a pixel.
std::optional<Rect> SpriteFrameSource(int32_t pictureWidth, int32_t pictureHeight,
                                      int32_t framesAcross, int32_t framesDown, int32_t frame);

// The screen rectangle of a draw, or nothing when it is empty (width or
// height 0 or less), larger than kMaxDrawSide on a side, or lies wholly
// outside the screen: such draws cost nothing further.
std::optional<Rect> VisibleDestination(int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace velmorine
