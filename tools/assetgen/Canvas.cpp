/*
 * Turns shapes and shaders into finished pictures in three stages. A shape supplies a bounding box
 * and an inside test, and PaintImpl samples that test to blend the shader's colour into the
 * canvas; Outline can then lay a rim beneath everything drawn so far. Last, one of the Flatten
 * functions rounds the float pixels to bytes, and Strip joins the keyed or opaque pictures into a
 * row. Painting order matters, since each call blends over what earlier ones left.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Eases from 0 to 1 with zero slope at both ends; the edges must differ, as their distance is a
// divisor. With edges 0 and 4, v = 1 gives t = 0.25 and a result of about 0.156.
float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Rgba Mix(const Rgba& from, const Rgba& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba FromHex(uint32_t rrggbb, float alpha) {
    return {((rrggbb >> 16) & 0xFF) / 255.0f, ((rrggbb >> 8) & 0xFF) / 255.0f,
            (rrggbb & 0xFF) / 255.0f, alpha};
}

Rgba Scaled(const Rgba& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Shape Circle(float cx, float cy, float r) {
    return {cx - r, cy - r, cx + r, cy + r, [=](float x, float y) {
                float dx = x - cx, dy = y - cy;
                return dx * dx + dy * dy <= r * r;
            }};
}

Shape Ellipse(float cx, float cy, float rx, float ry, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // The larger radius on both axes gives a box that holds the ellipse at any angle, if a loose
    // one.
    float ext = std::max(rx, ry);
    return {cx - ext, cy - ext, cx + ext, cy + ext, [=](float x, float y) {
                float dx = x - cx, dy = y - cy;
                float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
                return u * u + v * v <= 1.0f;
            }};
}

Shape Rect(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1, y1,
            [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }};
}

Shape Polygon(std::vector<std::pair<float, float>> points) {
    // With no points the box stays inverted, so painting visits no pixel and the inside test is
    // not reached.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto [px, py] : points) {
        x0 = std::min(x0, px), y0 = std::min(y0, py);
        x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    return {x0, y0, x1, y1, [pts = std::move(points)](float x, float y) {
                bool in = false;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    auto [xi, yi] = pts[i];
                    auto [xj, yj] = pts[j];
                    // Even-odd rule: each edge crossed to the right of the point flips the answer.
                    // The two > tests differ only when the edge spans y, which skips horizontal
                    // edges, so yj - yi is never 0 here, and counts a corner shared by two edges
                    // consistently.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                        in = !in;
                    }
                }
                return in;
            }};
}

Shape Ring(float cx, float cy, float r0, float r1) {
    return {cx - r1, cy - r1, cx + r1, cy + r1, [=](float x, float y) {
                float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d2 >= r0 * r0 && d2 <= r1 * r1;
            }};
}

Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return {std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
            [=](float x, float y) {
                float vx = bx - ax, vy = by - ay;
                float len2 = vx * vx + vy * vy;
                // Finds the nearest point on the segment, as a fraction clamped to its ends, which
                // rounds the caps. When both ends coincide, t is 0 and the capsule is a circle.
                float t = len2 > 0 ? Clamp01(((x - ax) * vx + (y - ay) * vy) / len2) : 0.0f;
                float dx = x - (ax + vx * t), dy = y - (ay + vy * t);
                return dx * dx + dy * dy <= r * r;
            }};
}

Shape Intersect(Shape a, Shape b) {
    // Only the overlap of the boxes can hold common points; for boxes that lie apart it comes out
    // inverted, and the inside test still rejects any point sampled.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
            [a, b](float x, float y) { return a.inside(x, y) && b.inside(x, y); }};
}

Shape Subtract(Shape a, Shape b) {
    // Cutting away never enlarges a shape, so the box of a still holds the result.
    return {a.x0, a.y0, a.x1, a.y1,
            [a, b](float x, float y) { return a.inside(x, y) && !b.inside(x, y); }};
}

Shader Solid(const Rgba& c) {
    return [c](float, float) { return c; };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::Paint(const Shape& shape, const Shader& shader) {
    PaintImpl(shape, shader, false);
}

void Canvas::PaintInside(const Shape& shape, const Shader& shader) {
    PaintImpl(shape, shader, true);
}

void Canvas::PaintImpl(const Shape& shape, const Shader& shader, bool insideOnly) {
    // The box is widened by a pixel for rounding, then clipped to the canvas, so shapes may hang
    // over the border or lie wholly outside.
    int xa = std::max(0, static_cast<int>(std::floor(shape.x0)) - 1);
    int ya = std::max(0, static_cast<int>(std::floor(shape.y0)) - 1);
    int xb = std::min(width_ - 1, static_cast<int>(std::ceil(shape.x1)) + 1);
    int yb = std::min(height_ - 1, static_cast<int>(std::ceil(shape.y1)) + 1);
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    if (shape.inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) {
                        ++hits;
                    }
                }
            }
            if (hits == 0) {
                continue;
            }
            // The shader runs once per touched pixel, at its centre; only coverage is
            // supersampled.
            Rgba src = shader(x + 0.5f, y + 0.5f);
            // Coverage scales the alpha: 8 hits of 16 with a source alpha of 0.5 give 0.25.
            float sa = src.a * hits / 16.0f;
            Rgba& dst = At(x, y);
            if (insideOnly) {
                // The old alpha is put back, so the silhouette cannot grow; colour mixed into an
                // empty pixel stays invisible while its alpha is 0.
                Rgba mixed = Mix(dst, src, sa);
                dst = {mixed.r, mixed.g, mixed.b, dst.a};
                continue;
            }
            float outA = sa + dst.a * (1.0f - sa);
            // A fully transparent source on an empty pixel would otherwise divide by zero below.
            if (outA <= 0.0f) {
                continue;
            }
            float keep = dst.a * (1.0f - sa);
            // Colours are weighted by alpha and divided by the total, because the canvas stores
            // straight alpha. Red 1 at alpha 0.5 over red 0 at alpha 0.5 gives outA 0.75 and red
            // 0.5 / 0.75, about 0.67.
            dst = {(src.r * sa + dst.r * keep) / outA, (src.g * sa + dst.g * keep) / outA,
                   (src.b * sa + dst.b * keep) / outA, outA};
        }
    }
}

void Canvas::Draw(const Canvas& other, int dx, int dy) {
    for (int y = 0; y < other.Height(); ++y) {
        for (int x = 0; x < other.Width(); ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            const Rgba& src = other.At(x, y);
            // Skipping empty source pixels also keeps outA above zero.
            if (src.a <= 0.0f) {
                continue;
            }
            Rgba& dst = At(tx, ty);
            float outA = src.a + dst.a * (1.0f - src.a);
            float keep = dst.a * (1.0f - src.a);
            dst = {(src.r * src.a + dst.r * keep) / outA, (src.g * src.a + dst.g * keep) / outA,
                   (src.b * src.a + dst.b * keep) / outA, outA};
        }
    }
}

void Canvas::Outline(float radius, const Rgba& colour) {
    int reach = static_cast<int>(std::ceil(radius));
    // The rim is gathered in its own buffer because every pixel must see its neighbours' original
    // alpha; writing in place would let the rim spread from itself.
    std::vector<float> rim(pixels_.size(), 0.0f);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float best = 0.0f;
            for (int oy = -reach; oy <= reach; ++oy) {
                for (int ox = -reach; ox <= reach; ++ox) {
                    int nx = x + ox, ny = y + oy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) {
                        continue;
                    }
                    float d = std::sqrt(static_cast<float>(ox * ox + oy * oy));
                    // The weight fades over one pixel around the radius. For radius 2.5, distance
                    // 2 counts fully, 2.24 counts about 0.76 and 3 counts nothing, so reach 3 is
                    // enough.
                    float w = Clamp01(radius + 0.5f - d);
                    best = std::max(best, At(nx, ny).a * w);
                }
            }
            rim[static_cast<size_t>(y) * width_ + x] = best;
        }
    }
    // The rim goes onto a fresh canvas and the drawing is composited over it, so soft edges blend
    // into the rim colour.
    Canvas under(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        under.pixels_[i] = {colour.r, colour.g, colour.b, rim[i] * colour.a};
    }
    under.Draw(*this, 0, 0);
    pixels_ = std::move(under.pixels_);
}

namespace {

uint8_t ToByte(float v) {
    // Clamping comes before rounding, so values beyond 0..1 saturate instead of wrapping: 1.2
    // gives 255.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

Picture FlattenKeyed(const Canvas& canvas, const Rgba& edge) {
    Picture out{canvas.Width(), canvas.Height(), {}};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const Rgba& c = canvas.At(x, y);
            if (c.a < 0.5f) {
                out.At(x, y) = kKeyBlue;
                continue;
            }
            // Alpha 0.5..1 is stretched to 0..1: at 0.5 the pixel is pure edge colour, at 0.75 an
            // even mix, at 1 its own colour.
            Rgba m = Mix(edge, c, (c.a - 0.5f) * 2.0f);
            Rgb8 p{ToByte(m.r), ToByte(m.g), ToByte(m.b)};
            if (p == kKeyBlue) {
                // One step less blue keeps a drawn pixel from matching the key.
                p.b = 254;
            }
            out.At(x, y) = p;
        }
    }
    return out;
}

Picture FlattenOpaque(const Canvas& canvas) {
    Picture out{canvas.Width(), canvas.Height(), {}};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const Rgba& c = canvas.At(x, y);
            // A pixel never painted comes out black, as the canvas starts with all channels at 0.
            out.At(x, y) = {ToByte(c.r), ToByte(c.g), ToByte(c.b)};
        }
    }
    return out;
}

RgbaPicture FlattenWithAlpha(const Canvas& canvas) {
    RgbaPicture out{canvas.Width(), canvas.Height(), {}};
    out.rgba.reserve(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const Rgba& c = canvas.At(x, y);
            // The rounded byte decides, so a faint alpha that rounds to 0 also loses its colour.
            const uint8_t alpha = ToByte(c.a);
            // a pixel that is not there has no colour either
            out.rgba.insert(out.rgba.end(),
                            {alpha ? ToByte(c.r) : uint8_t{0}, alpha ? ToByte(c.g) : uint8_t{0},
                             alpha ? ToByte(c.b) : uint8_t{0}, alpha});
        }
    }
    return out;
}

Picture Strip(const std::vector<Picture>& frames) {
    // The first frame sets the height, so later frames need at least as many rows; widths are
    // summed and may differ. No frames give a 0 by 0 picture.
    Picture out{0, frames.empty() ? 0 : frames[0].height, {}};
    for (const Picture& f : frames) {
        out.width += f.width;
    }
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    int x0 = 0;
    for (const Picture& f : frames) {
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                out.At(x0 + x, y) = f.pixels[static_cast<size_t>(y) * f.width + x];
            }
        }
        x0 += f.width;
    }
    return out;
}

}  // namespace assetgen
