/*
 * Turns a font face into a serialized bitmap font with 256 glyph slots, one for each byte of the
 * code page. The face is shrunk until a line fits, then glyphs are rendered at the oversampled
 * size and moved into the engine's structure. The face keeps the size the search stopped at, so
 * the search must come before the baseline and the rendering.
 */
#include "DftWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Cp1251.h"
#include "velmorine/font/DftFontWriter.h"

namespace assetgen {

namespace {

int16_t ClampI16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

std::vector<uint8_t> MakeDftFont(FontFace& face, const DftSettings& settings) {
    const int stored = settings.lineHeight * settings.oversample;
    // The face's ascender plus descender is a little more than its em size:
    // choose the em so that one line is the wanted height.
    int pixelSize = stored;
    for (; pixelSize > 1; --pixelSize) {
        face.SetPixelSize(pixelSize);
        if (face.Ascender() + face.Descender() <= stored) {
            break;
        }
    }
    // Spare rows are split above and below the text. With 64 stored rows, ascender 50 and
    // descender 12 this gives 50 + 2 / 2 = 51; at an oversample of 4 that is 12.75, rounded to 13
    // nominal pixels.
    const int baselineStored = face.Ascender() + (stored - face.Ascender() - face.Descender()) / 2;
    const int baseline =
        static_cast<int>(std::lround(static_cast<double>(baselineStored) / settings.oversample));

    std::vector<GlyphBitmap> glyphs(256);
    for (int code = 0; code < 256; ++code) {
        char32_t u = Cp1251ToUnicode(static_cast<unsigned char>(code));
        if (u != 0 && face.HasGlyph(u)) {
            glyphs[code] = face.Render(u);
        } else if (u == 0x20 || u == 0xA0) {
            glyphs[code] = face.Render(0x20);
        }
        if (u == 0xAD) {  // a soft hyphen is not drawn
            glyphs[code].width = glyphs[code].height = 0;
            glyphs[code].coverage.clear();
        }
    }

    velmorine::DftFont font;
    font.lineHeight = static_cast<uint16_t>(settings.lineHeight);
    font.baseline = static_cast<uint16_t>(baseline);
    font.oversample = static_cast<uint16_t>(settings.oversample);
    for (int code = 0; code < 256; ++code) {
        GlyphBitmap& g = glyphs[code];
        velmorine::DftGlyph& glyph = font.glyphs[code];
        if (g.width > 0 && g.height > 0) {
            glyph.width = static_cast<uint16_t>(g.width);
            glyph.height = static_cast<uint16_t>(g.height);
            glyph.coverage = std::move(g.coverage);
        }
        glyph.offsetX = ClampI16(g.left);
        // `top` counts up from the baseline, the offset down from the top of the line: with the
        // baseline at 51, a glyph rising 40 starts at row 11.
        glyph.offsetY = ClampI16(baselineStored - g.top);
        glyph.advance = ClampI16(std::max(0, g.advance));
    }
    return velmorine::SerializeDftFont(font);
}

}  // namespace assetgen
