/*
 * Opens a font through FreeType and turns characters into 8-bit coverage bitmaps, singly or joined
 * into one line. The library and face handles are kept as untyped pointers, so users of the class
 * need no FreeType headers. The pixel size is state of the face: set it before asking for metrics
 * or rendering, and again whenever another caller may have changed it.
 */
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace assetgen {

namespace {

FT_Face AsFace(void* p) {
    return static_cast<FT_Face>(p);
}

}  // namespace

float TextBitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0.0f;
    }
    return coverage[static_cast<size_t>(y) * width + x] / 255.0f;
}

FontFace::FontFace(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        throw std::runtime_error("FreeType does not start");
    }
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        // The destructor does not run when a constructor throws, so the library is released by
        // hand.
        FT_Done_FreeType(lib);
        throw std::runtime_error("cannot open font " + path);
    }
    face_ = face;
}

FontFace::~FontFace() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(AsFace(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void FontFace::SetPixelSize(int pixels) {
    FT_Set_Pixel_Sizes(AsFace(face_), 0, static_cast<FT_UInt>(pixels));
}

int FontFace::Ascender() const {
    // Metrics are in 64ths of a pixel; adding 63 rounds a positive value up, so 640 gives 10 and
    // 641 gives 11.
    return static_cast<int>((AsFace(face_)->size->metrics.ascender + 63) / 64);
}

int FontFace::Descender() const {
    // FreeType gives depths below the baseline as negative numbers, hence the sign change.
    return static_cast<int>((-AsFace(face_)->size->metrics.descender + 63) / 64);
}

bool FontFace::HasGlyph(char32_t code) const {
    // Index 0 is the font's missing-glyph entry.
    return FT_Get_Char_Index(AsFace(face_), code) != 0;
}

GlyphBitmap FontFace::Render(char32_t code) {
    FT_Face face = AsFace(face_);
    GlyphBitmap out;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        // A character that fails to load becomes an empty bitmap with no advance, so a line simply
        // goes on without it.
        return out;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // Rounded to the nearest pixel: 607 64ths give 9, 608 give 10.
    out.advance = static_cast<int>((slot->advance.x + 32) / 64);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // FreeType's rows are `pitch` bytes apart, which may exceed the width; the copy drops
            // that padding.
            out.coverage[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
        }
    }
    return out;
}

// Works in two passes: the first places the glyphs along the pen and gathers the bounds of their
// ink, the second copies them into a bitmap of that size.
TextBitmap FontFace::RenderLine(const std::u32string& text) {
    struct Placed {
        GlyphBitmap glyph;
        int x;
    };
    std::vector<Placed> placed;
    int pen = 0, minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (char32_t c : text) {
        GlyphBitmap g = Render(c);
        if (g.width > 0 && g.height > 0) {
            minX = std::min(minX, pen + g.left);
            maxX = std::max(maxX, pen + g.left + g.width);
            minY = std::min(minY, -g.top);
            maxY = std::max(maxY, -g.top + g.height);
        }
        int advance = g.advance;
        placed.push_back({std::move(g), pen});
        pen += advance;
    }
    TextBitmap out;
    // Without any ink the bounds keep their starting values, and the result is an empty bitmap.
    if (minX > maxX) {
        return out;
    }
    out.width = maxX - minX;
    out.height = maxY - minY;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const Placed& p : placed) {
        for (int y = 0; y < p.glyph.height; ++y) {
            for (int x = 0; x < p.glyph.width; ++x) {
                // Shifts from pen coordinates to the cropped bitmap: pen 10, left -1 and minX 2
                // put column 0 at 7.
                int tx = p.x + p.glyph.left + x - minX, ty = -p.glyph.top + y - minY;
                uint8_t& dst = out.coverage[static_cast<size_t>(ty) * out.width + tx];
                // Neighbouring boxes may overlap; the maximum keeps a blank corner from erasing
                // ink already there.
                dst = std::max(dst, p.glyph.coverage[static_cast<size_t>(y) * p.glyph.width + x]);
            }
        }
    }
    return out;
}

}  // namespace assetgen
