/*
 * Finds a numbered frame's rectangle within a picture and filters out draws that would show
 * nothing or are oversized, using an empty optional for every refusal.
 */
#include "velmorine/core/SpriteFrames.h"

namespace velmorine {

std::optional<Rect> SpriteFrameSource(int32_t pictureWidth, int32_t pictureHeight,
                                      int32_t framesAcross, int32_t framesDown, int32_t frame) {
    if (framesAcross < 1 || framesDown < 1 || frame < 1) {
        return std::nullopt;
    }
    // Widened first, so that large counts cannot overflow the product.
    const int64_t frames = int64_t(framesAcross) * framesDown;
    if (frame > frames) {
        return std::nullopt;
    }
    const int64_t frameWidth = int64_t(pictureWidth) / framesAcross;
    const int64_t frameHeight = int64_t(pictureHeight) / framesDown;
    if (frameWidth < 1 || frameHeight < 1) {
        return std::nullopt;
    }
    // Frame 5 of a 100x50 picture cut 3x2 has index 4: column 1, row 1, so a 33x25 rectangle at
    // (33, 25).
    const int64_t index = frame - 1;
    return Rect{(index % framesAcross) * frameWidth, (index / framesAcross) * frameHeight,
                frameWidth, frameHeight};
}

std::optional<Rect> VisibleDestination(int32_t x, int32_t y, int32_t width, int32_t height) {
    const Rect destination{x, y, width, height};
    if (destination.IsOversized() || !destination.Overlaps(kScreenRect)) {
        return std::nullopt;
    }
    return destination;
}

}  // namespace velmorine
