// A small raster library for drawing the game's pictures: a canvas of
// straight-alpha RGBA pixels, shapes painted with supersampled coverage, and
// the final flattening onto the see-through blue key.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight (not premultiplied)
};

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

Rgba Mix(const Rgba& from, const Rgba& to, float t);
Rgba FromHex(uint32_t rrggbb, float alpha = 1.0f);
Rgba Scaled(const Rgba& c, float k);  // colour times k, alpha kept
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

// A region of the plane: a bounding box and an inside test.
struct Shape {
    float x0, y0, x1, y1;  // bounding box, in pixels
    std::function<bool(float, float)> inside;
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry, float angle = 0.0f);
Shape Rect(float x0, float y0, float x1, float y1);
Shape Polygon(std::vector<std::pair<float, float>> points);
Shape Ring(float cx, float cy, float r0, float r1);
Shape Capsule(float ax, float ay, float bx, float by, float r);  // a thick line
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);

// Colour at a point (x, y in canvas pixels).
using Shader = std::function<Rgba(float, float)>;
Shader Solid(const Rgba& c);

class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Paints the shape "over" what is there, with 4x4 supersampled coverage.
    void Paint(const Shape& shape, const Shader& shader);
    void Paint(const Shape& shape, const Rgba& colour) { Paint(shape, Solid(colour)); }
    // Like Paint, but only where the canvas is already covered (keeps the
    // silhouette): for shading, spots and highlights inside a body.
    void PaintInside(const Shape& shape, const Shader& shader);
    // Composites another canvas over this one at an offset.
    void Draw(const Canvas& other, int dx, int dy);
    // Adds a dark rim of the given radius around everything covered, under it.
    void Outline(float radius, const Rgba& colour);

  private:
    void PaintImpl(const Shape& shape, const Shader& shader, bool insideOnly);

    int width_, height_;
    std::vector<Rgba> pixels_;
};

// The key colour of every see-through picture.
inline constexpr Rgb8 kKeyBlue{0, 0, 255};

// An 8-bit RGB picture, as written to a file.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb8> pixels;  // rows from the top
    Rgb8& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Flattens a canvas onto the blue key: pixels under half covered become key
// blue; partly covered ones are blended with `edge` (a dark colour), never
// with blue; no drawn pixel ends up exactly key blue.
Picture FlattenKeyed(const Canvas& canvas, const Rgba& edge);
// Flattens an opaque canvas (alpha ignored).
Picture FlattenOpaque(const Canvas& canvas);

// An 8-bit RGBA picture with straight alpha, for files that keep
// see-through edges soft (the icons).
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};
RgbaPicture FlattenWithAlpha(const Canvas& canvas);

// Places equally sized frames side by side in one row.
Picture Strip(const std::vector<Picture>& frames);

}  // namespace assetgen
