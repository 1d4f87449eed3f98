// A TrueType face opened with FreeType, for rendering glyphs and texts as
// coverage bitmaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;                   // pen position to the bitmap's left edge, pixels
    int top = 0;                    // baseline up to the bitmap's top edge, pixels
    int advance = 0;                // pen movement, whole pixels
    std::vector<uint8_t> coverage;  // rows from the top
};

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
    float At(int x, int y) const;  // 0..1, 0 outside
};

class FontFace {
  public:
    explicit FontFace(const std::string& path);  // throws std::runtime_error
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    void SetPixelSize(int pixels);
    int Ascender() const;   // pixels above the baseline, rounded up
    int Descender() const;  // pixels below the baseline, rounded up, positive
    bool HasGlyph(char32_t code) const;
    GlyphBitmap Render(char32_t code);
    // A line of text, tightly cropped to its ink, with kerning-free advances.
    TextBitmap RenderLine(const std::u32string& text);

  private:
    void* library_ = nullptr;
    void* face_ = nullptr;
};

}  // namespace assetgen
