/*
 * Keeps parsed fonts by handle and draws a text as one tinted rectangle for each visible glyph.
 * Load needs no backend: the first Draw that gets past its checks uploads the font's glyphs, and
 * later draws look the textures up by byte. ForgetBackendTextures drops the textures but keeps the
 * fonts, so the next Draw uploads them again; it has to come before drawing on a reopened backend,
 * whose handles would not match the old ones.
 */
#include "velmorine/Text.h"

#include <cmath>
#include <cstdio>

#include "velmorine/core/Colour.h"
#include "velmorine/core/DataFileReading.h"
#include "velmorine/core/Geometry.h"
#include "velmorine/font/DftLayout.h"

namespace velmorine {
namespace {

const DataFileUse kFont{
    "font",
    false,
    {FileFault::kNotAFont,
     {std::string_view(reinterpret_cast<const char*>(dft::kMagic), sizeof dft::kMagic)}}};

}  // namespace

uint32_t FontStore::Load(const char* file) {
    Entry entry;
    if (file == nullptr) {
        std::fprintf(stderr, "Velmorine: no font file name given\n");
    } else if (auto bytes = ReadDataFile(file, kFont)) {
        FileRefusal refusal;
        if (auto font = ParseDftFont(*bytes, &refusal)) {
            entry.font = std::make_unique<DftFont>(std::move(*font));
        } else {
            TellRefusedDataFile(file, kFont, *bytes, refusal);
        }
    }
    return entries_.Add(std::move(entry));
}

// Needs a parsed font with no more glyphs than glyphTextures has places. The flag is set whatever
// the outcome, so a glyph that got no texture is not tried again at each draw.
void FontStore::Upload(Backend& backend, Entry& entry) {
    entry.uploaded = true;
    for (size_t code = 0; code < entry.font->glyphs.size(); ++code) {
        const DftGlyph& glyph = entry.font->glyphs[code];
        // A glyph with no area, or with fewer coverage bytes than its size needs (120 for 10 by
        // 12), keeps texture 0: it draws nothing but still advances the pen.
        if (glyph.width == 0 || glyph.height == 0 ||
            glyph.coverage.size() < size_t(glyph.width) * glyph.height) {
            continue;
        }
        Image image;
        image.width = glyph.width;
        image.height = glyph.height;
        image.pixels.reserve(glyph.coverage.size());
        for (uint8_t coverage : glyph.coverage) {
            // White with the coverage as alpha, so 128 becomes 0x80FFFFFF; one texture then serves
            // each text colour through the tint.
            image.pixels.push_back(uint32_t(coverage) << 24 | 0x00FFFFFFu);
        }
        entry.glyphTextures[code] = backend.CreateTexture(image);
    }
}

void FontStore::Draw(Backend& backend, uint32_t handle, int32_t x, int32_t y, const char* text,
                     uint32_t colour, int32_t alpha, double scale) {
    Entry* found = entries_.Find(handle);
    // Written as a negation so that a NaN scale is refused too.
    if (text == nullptr || found == nullptr || !(scale > 0) || !std::isfinite(scale)) {
        return;
    }
    Entry& entry = *found;
    if (!entry.font) {
        return;
    }
    if (!entry.uploaded) {
        Upload(backend, entry);
    }
    const Rgba tint = RgbaFromBgr(colour, ClampAlpha(alpha));
    // Glyph sizes are in stored pixels: with an oversample of 4 and a scale of 1.0, a glyph stored
    // 40 wide is drawn 10 wide.
    const double factor = scale / entry.font->oversample;
    double pen = 0;  // stored pixels from x
    for (const char* p = text; *p != 0; ++p) {
        // Where char is signed, a byte from 0x80 up would be a negative index without this cast.
        const uint8_t code = static_cast<uint8_t>(*p);
        const DftGlyph& glyph = entry.font->glyphs[code];
        const BackendTexture texture = entry.glyphTextures[code];
        if (texture != 0) {
            const RectF to{double(x) + (pen + glyph.offsetX) * factor,
                           double(y) + glyph.offsetY * factor, glyph.width * factor,
                           glyph.height * factor};
            if (!to.IsOversized() && to.Overlaps(kScreenRect)) {
                backend.Draw(texture, Rect{0, 0, glyph.width, glyph.height}, to, false, tint);
            }
        }
        pen += glyph.advance;
    }
}

void FontStore::ForgetBackendTextures() {
    for (Entry& entry : entries_) {
        entry.glyphTextures.fill(0);
        entry.uploaded = false;
    }
}

}  // namespace velmorine
