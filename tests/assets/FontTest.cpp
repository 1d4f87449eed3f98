// The font file: the engine's .dft layout, a 16-pixel line stored four times
// oversampled, with a picture for every letter the game's texts use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileReading.h"

#include "velmorine/font/DftFont.h"

namespace assets_test {
namespace {

// The header takes 20 bytes and the table holds 256 entries of 16 bytes, one per character code,
// so no bitmap can start before byte 20 + 4096 = 4116.
constexpr size_t kGlyphTable = 20, kFirstBitmap = 20 + 256 * 16;

struct GlyphEntry {
    uint32_t offset, width, height, advance;
};

// Nothing is bounds-checked here: callers first assert that the file reaches kFirstBitmap, which
// covers codes 0 to 255. Code 0xC0, for example, is read at 20 + 16 * 192 = 3092.
GlyphEntry Entry(const std::vector<uint8_t>& b, int code) {
    const size_t at = kGlyphTable + 16 * static_cast<size_t>(code);
    return {Le32(b, at), Le16(b, at + 4), Le16(b, at + 6), Le16(b, at + 12)};
}

TEST(Font, FollowsTheDftLayoutWithEveryGlyphInsideTheFile) {
    const std::vector<uint8_t> b = ReadAll(GameDir() / "data" / "font.dft");
    ASSERT_GE(b.size(), kFirstBitmap);
    EXPECT_EQ(std::memcmp(b.data(), "DFT1", 4), 0);
    EXPECT_EQ(Le16(b, 4), 1u);   // version
    EXPECT_EQ(Le16(b, 6), 16u);  // line height
    EXPECT_GT(Le16(b, 8), 8u);   // baseline, well down the line
    EXPECT_LT(Le16(b, 8), 16u);
    EXPECT_EQ(Le16(b, 10), 4u);    // oversample
    EXPECT_EQ(Le16(b, 12), 256u);  // glyph count
    // The header repeats the file's length, so a truncated or padded file fails here.
    EXPECT_EQ(Le32(b, 16), b.size());
    for (int code = 0; code < 256; ++code) {
        const GlyphEntry g = Entry(b, code);
        // A glyph without a picture must have offset 0, which would fail the range checks below,
        // so it skips them.
        if (g.width == 0 || g.height == 0) {
            EXPECT_EQ(g.offset, 0u) << code;
            continue;
        }
        EXPECT_GE(g.offset, kFirstBitmap) << code;
        // A bitmap takes one byte per stored pixel, hence width times height.
        EXPECT_LE(g.offset + g.width * g.height, b.size()) << code;
        // Heights count oversampled pixels: a 16-pixel line is 64 of them, and 16 more are
        // allowed.
        EXPECT_LE(g.height, 16u * 4u + 16u) << code;
    }
}

TEST(Font, DrawsEveryLetterOfTheGamesTextsAndTheCp1251Alphabet) {
    const std::vector<uint8_t> b = ReadAll(GameDir() / "data" / "font.dft");
    ASSERT_GE(b.size(), kFirstBitmap);
    // "Очки:123", "Начать сначала? [Y/N]" and the health number, in cp1251
    std::string texts =
        "\xCE\xF7\xEA\xE8:123\xCD\xE0\xF7\xE0\xF2\xFC \xF1\xED\xE0\xF7\xE0\xEB\xE0? [Y/N]0456789-";
    for (int c = 0xC0; c <= 0xFF; ++c) {
        texts += static_cast<char>(c);  // А..я
    }
    texts += "\xA8\xB8";  // Ё ё
    for (int c = '!'; c <= '~'; ++c) {
        texts += static_cast<char>(c);
    }
    // The loop variable must be unsigned: where char is signed, 0xCE would become -50 and index
    // far outside the table.
    for (unsigned char c : texts) {
        if (c == ' ') {
            continue;
        }
        const GlyphEntry g = Entry(b, c);
        EXPECT_TRUE(g.width > 0 && g.height > 0 && g.advance > 0) << "code " << int(c);
    }
    EXPECT_GT(Entry(b, ' ').advance, 0u) << "a space must move the pen";
    EXPECT_EQ(Entry(b, 0x0A).width, 0u) << "control codes have no picture";
}

TEST(Font, IsAcceptedByTheEngineReader) {
    const std::vector<uint8_t> b = ReadAll(GameDir() / "data" / "font.dft");
    velmorine::FileRefusal error;
    const auto font = velmorine::ParseDftFont(b, &error);
    // A fatal check, because the lines below dereference the result.
    ASSERT_TRUE(font.has_value()) << error.detail;
    EXPECT_EQ(font->lineHeight, 16);
    EXPECT_EQ(font->oversample, 4);
    EXPECT_GT(font->glyphs[0xC0].width, 0);  // А
}

}  // namespace
}  // namespace assets_test
