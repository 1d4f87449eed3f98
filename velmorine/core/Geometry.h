// Small value types of the 2D screen: a point and rectangles.
#pragma once

#include <cstdint>

namespace velmorine {

// The logical screen every game coordinate refers to.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// The largest width or height a draw may have; a larger one draws nothing.
// A stretched draw that reaches past the screen's edge costs the software
// renderer an intermediate picture of the draw's whole size, so a draw of
// absurd size would stall the frame and take gigabytes.
inline constexpr int64_t kMaxDrawSide = 2048;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An integer rectangle; 64-bit so that x + width never overflows for any
// pair of 32-bit values the game may pass.
struct Rect {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool IsOversized() const { return width > kMaxDrawSide || height > kMaxDrawSide; }
    bool Contains(int64_t px, int64_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool Overlaps(const Rect& other) const {
        return !IsEmpty() && !other.IsEmpty() && x < other.x + other.width && other.x < x + width &&
               y < other.y + other.height && other.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect kScreenRect{0, 0, kScreenWidth, kScreenHeight};

// A rectangle with fractional position and size, as text glyphs are placed.
struct RectF {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool IsEmpty() const { return !(width > 0) || !(height > 0); }
    bool IsOversized() const {
        return !(width <= double(kMaxDrawSide)) || !(height <= double(kMaxDrawSide));
    }
    bool Overlaps(const Rect& r) const {
        return !IsEmpty() && !r.IsEmpty() && x < double(r.x + r.width) && double(r.x) < x + width &&
               y < double(r.y + r.height) && double(r.y) < y + height;
    }
};

}  // namespace velmorine
