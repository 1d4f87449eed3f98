#include "DftWriter.h"

#include <algorithm>
#include <cmath>

#include "Bytes.h"
#include "Cp1251.h"

namespace assetgen {

namespace {

constexpr uint32_t kHeaderBytes = 20;
constexpr uint32_t kGlyphEntryBytes = 16;
constexpr uint32_t kFirstBitmap = kHeaderBytes + 256 * kGlyphEntryBytes;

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

    Bytes b;
    b.Text("DFT1");
    b.U16le(1);
    b.U16le(static_cast<uint32_t>(settings.lineHeight));
    b.U16le(static_cast<uint32_t>(baseline));
    b.U16le(static_cast<uint32_t>(settings.oversample));
    b.U16le(256);
    b.U16le(0);
    const size_t fileSizeAt = b.Size();
    b.U32le(0);

    uint32_t offset = kFirstBitmap;
    for (const GlyphBitmap& g : glyphs) {
        const bool drawn = g.width > 0 && g.height > 0;
        b.U32le(drawn ? offset : 0);
        b.U16le(drawn ? static_cast<uint32_t>(g.width) : 0);
        b.U16le(drawn ? static_cast<uint32_t>(g.height) : 0);
        b.U16le(static_cast<uint16_t>(ClampI16(g.left)));
        b.U16le(static_cast<uint16_t>(ClampI16(baselineStored - g.top)));
        b.U16le(static_cast<uint16_t>(ClampI16(std::max(0, g.advance))));
        b.U16le(0);
        if (drawn) {
            offset += static_cast<uint32_t>(g.width * g.height);
        }
    }
    for (const GlyphBitmap& g : glyphs) {
        if (g.width > 0 && g.height > 0) {
            b.Append(g.coverage);
        }
    }
    b.PatchU32le(fileSizeAt, static_cast<uint32_t>(b.Size()));
    std::vector<uint8_t> out = b.Data();
    return out;
}

}  // namespace assetgen
