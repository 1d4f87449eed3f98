/*
 * Checks the writer and the reader of a binary font format, both against each other and against
 * exact bytes. SmallFont is the common input: some tests serialize it and compare bytes or read it
 * back, while the mutation table alters its serialized form before parsing. Fields are patched at
 * fixed positions, in a layout of a 20-byte header, 256 glyph entries of 16 bytes and then the
 * bitmaps. A mutation that changes the length must also call FixSize, unless the wrong length is
 * what it tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "velmorine/font/DftFont.h"
#include "velmorine/font/DftFontWriter.h"

namespace velmorine {
namespace {

// The first byte after the glyph table: 20 + 256 * 16 = 4116.
constexpr size_t kBitmaps = 4116;
constexpr size_t kGlyphA = 20 + 0x41 * 16;      // table entry of 'A'
constexpr size_t kGlyphSpace = 20 + 0x20 * 16;  // table entry of ' '

// A small font: a space that only advances, and a 3 x 2 'A' and a 2 x 2
// Cyrillic 'Б' (0xC1) with distinct coverage bytes.
DftFont SmallFont() {
    DftFont font;
    font.lineHeight = 9;
    font.baseline = 7;
    font.oversample = 2;
    font.glyphs[0x20].advance = 6;
    // Width, height, two signed offsets, advance, then one coverage byte per pixel, here 3 * 2 =
    // 6.
    font.glyphs[0x41] = {3, 2, -1, 4, 8, {0, 128, 255, 10, 20, 30}};
    font.glyphs[0xC1] = {2, 2, 0, 2, 5, {1, 2, 3, 4}};
    return font;
}

// Stores the low byte first. The index is not checked, so both bytes must already exist in the
// vector.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    PutU16(bytes, at, static_cast<uint16_t>(value));
    PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// The top byte is cast before the shift because it would otherwise be promoted to a signed int,
// where a value of 0x80 or more reaches the sign bit.
uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Keeps the size field equal to the real length after a change of length.
void FixSize(std::vector<uint8_t>& bytes) {
    PutU32(bytes, 16, static_cast<uint32_t>(bytes.size()));
}

TEST(DftFont, WriterLaysOutTheDocumentedBytes) {
    const std::vector<uint8_t> bytes = SerializeDftFont(SmallFont());
    // The space adds no bitmap bytes, so the file ends after 6 bytes for 'A' and 4 for the
    // Cyrillic letter, 4126 in all.
    ASSERT_EQ(bytes.size(), kBitmaps + 6 + 4);
    EXPECT_EQ(std::memcmp(bytes.data(), "DFT1", 4), 0);
    const std::vector<uint8_t> header(bytes.begin() + 4, bytes.begin() + 20);
    // In order: version 1, line height 9, baseline 7, oversample 2, glyph count 256, a reserved
    // zero and the file size, 0x101E = 4126.
    EXPECT_EQ(header, (std::vector<uint8_t>{1, 0, 9, 0, 7, 0, 2, 0, 0, 1, 0, 0, 0x1E, 0x10, 0, 0}));
    // 'A': offset, 3, 2, -1, 4, 8, reserved; its bitmap comes first.
    const std::vector<uint8_t> entry(bytes.begin() + kGlyphA, bytes.begin() + kGlyphA + 16);
    // The offset 0x1014 is 4116, counted from the start of the file, and 0xFFFF is -1 in two's
    // complement.
    EXPECT_EQ(entry,
              (std::vector<uint8_t>{0x14, 0x10, 0, 0, 3, 0, 2, 0, 0xFF, 0xFF, 4, 0, 8, 0, 0, 0}));
    EXPECT_EQ(GetU32(bytes, 20 + 0xC1 * 16), kBitmaps + 6);
    // A glyph without a picture keeps offset 0; the reader refuses any other value, as the
    // EmptyGlyphWithOffset case shows.
    EXPECT_EQ(GetU32(bytes, kGlyphSpace), 0u);
    EXPECT_EQ(bytes[kBitmaps + 2], 255);
    EXPECT_EQ(bytes[kBitmaps + 9], 4);
}

TEST(DftFont, ReadsBackWhatWasWritten) {
    FileRefusal error;
    const auto font = ParseDftFont(SerializeDftFont(SmallFont()), &error);
    ASSERT_TRUE(font) << error.detail;
    EXPECT_EQ(*font, SmallFont());
    EXPECT_EQ(font->glyphs[0x41].coverage, (std::vector<uint8_t>{0, 128, 255, 10, 20, 30}));
    EXPECT_EQ(font->glyphs[0x20].advance, 6);
    EXPECT_TRUE(font->glyphs[0x20].coverage.empty());
}

TEST(DftFont, WriterPadsOrTrimsCoverageToTheGlyphSize) {
    DftFont font = SmallFont();
    // One byte for a glyph of six is filled up with zeros, and seven for a glyph of four lose the
    // last three. The writer thus keeps the bitmap sizes in step with the table whatever the
    // caller put in.
    font.glyphs[0x41].coverage = {9};
    font.glyphs[0xC1].coverage = {1, 2, 3, 4, 5, 6, 7};
    const auto back = ParseDftFont(SerializeDftFont(font));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->glyphs[0x41].coverage, (std::vector<uint8_t>{9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(back->glyphs[0xC1].coverage, (std::vector<uint8_t>{1, 2, 3, 4}));
}

// One change to a valid file and the verdict expected of the reader. The text is a part of the
// refusal's detail, so a file refused for some other reason still fails the test.
struct Mutation {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* errorMentions;  // nullptr: the file stays valid
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Mutation& mutation, std::ostream* out) {
    *out << mutation.name;
}

class DftFontMutation : public testing::TestWithParam<Mutation> {};

TEST_P(DftFontMutation, IsJudgedAsTheFormatSays) {
    std::vector<uint8_t> bytes = SerializeDftFont(SmallFont());
    GetParam().apply(bytes);
    FileRefusal error;
    const auto font = ParseDftFont(bytes, &error);
    if (GetParam().errorMentions == nullptr) {
        EXPECT_TRUE(font) << error.detail;
    } else {
        EXPECT_FALSE(font);
        EXPECT_NE(error.detail.find(GetParam().errorMentions), std::string::npos) << error.detail;
    }
}

// Limits are tested on both sides where possible: line height 1024 passes and 1025 does not. With
// 4126 bytes in the file, BitmapOneBytePastEnd puts the 6 bytes of 'A' at 4121, ending at 4127,
// and BitmapGrownPastEnd makes the last glyph 2 x 3, from 4122 to 4128.
const Mutation kMutations[] = {
    // Refused.
    {"Empty", [](auto& b) { b.clear(); }, "shorter"},
    {"OneByteShortOfTheTable", [](auto& b) { b.resize(kBitmaps - 1); }, "shorter"},
    {"BadMagic", [](auto& b) { b[3] = '2'; }, "magic"},
    {"Version2", [](auto& b) { PutU16(b, 4, 2); }, "version"},
    {"Version0", [](auto& b) { PutU16(b, 4, 0); }, "version"},
    {"GlyphCount255", [](auto& b) { PutU16(b, 12, 255); }, "glyph count"},
    {"GlyphCount512", [](auto& b) { PutU16(b, 12, 512); }, "glyph count"},
    {"HeaderReserved", [](auto& b) { PutU16(b, 14, 1); }, "reserved"},
    {"SizeFieldOneMore", [](auto& b) { PutU32(b, 16, GetU32(b, 16) + 1); }, "size field"},
    {"SizeFieldHuge", [](auto& b) { PutU32(b, 16, 0xFFFFFFFF); }, "size field"},
    {"ExtraByteNotCounted", [](auto& b) { b.push_back(0); }, "size field"},
    {"LineHeight0", [](auto& b) { PutU16(b, 6, 0); }, "line height"},
    {"LineHeight1025", [](auto& b) { PutU16(b, 6, 1025); }, "line height"},
    {"BaselineBelowLine", [](auto& b) { PutU16(b, 8, 10); }, "baseline"},
    {"Oversample0", [](auto& b) { PutU16(b, 10, 0); }, "oversample"},
    {"Oversample9", [](auto& b) { PutU16(b, 10, 9); }, "oversample"},
    {"Width1025", [](auto& b) { PutU16(b, kGlyphA + 4, 1025); }, "size out of range"},
    {"Height1025", [](auto& b) { PutU16(b, kGlyphSpace + 6, 1025); }, "size out of range"},
    {"NegativeAdvance", [](auto& b) { PutU16(b, kGlyphA + 12, 0xFFFF); }, "advance"},
    {"GlyphReserved", [](auto& b) { PutU16(b, kGlyphSpace + 14, 7); }, "reserved"},
    {"EmptyGlyphWithOffset", [](auto& b) { PutU32(b, kGlyphSpace, kBitmaps); }, "empty glyph"},
    {"BitmapOffset0", [](auto& b) { PutU32(b, kGlyphA, 0); }, "bitmap"},
    {"BitmapInsideTable", [](auto& b) { PutU32(b, kGlyphA, kBitmaps - 1); }, "bitmap"},
    {"BitmapOneBytePastEnd",
     [](auto& b) { PutU32(b, kGlyphA, static_cast<uint32_t>(b.size() - 5)); }, "bitmap"},
    {"BitmapGrownPastEnd", [](auto& b) { PutU16(b, 20 + 0xC1 * 16 + 6, 3); }, "bitmap"},
    {"OffsetPlusSizeWrapsIn32Bits",
     [](auto& b) {
         // The bitmap takes 0x100000 bytes and the offset becomes 0xFFF00001. Their sum is
         // 0x100000001, which 32-bit arithmetic would cut to 1 and take for a place inside the
         // file.
         PutU16(b, kGlyphA + 4, 1024);
         PutU16(b, kGlyphA + 6, 1024);
         PutU32(b, kGlyphA, 0xFFFFFFFFu - 1024 * 1024 + 2);
     },
     "bitmap"},
    {"LastGlyphPastEnd",
     [](auto& b) {
         // Entry 255 is the last of the table, so this fails if the reader's check stops one glyph
         // early. Its single byte would lie just past the end.
         PutU16(b, 20 + 255 * 16 + 4, 1);
         PutU16(b, 20 + 255 * 16 + 6, 1);
         PutU32(b, 20 + 255 * 16, static_cast<uint32_t>(b.size()));
     },
     "bitmap"},
    // Accepted: the edges of every range, and layouts the format allows.
    {"BaselineAtLineBottom", [](auto& b) { PutU16(b, 8, 9); }, nullptr},
    {"BaselineAtTop", [](auto& b) { PutU16(b, 8, 0); }, nullptr},
    {"LargestLineAndOversample",
     [](auto& b) {
         PutU16(b, 6, 1024);
         PutU16(b, 10, 8);
     },
     nullptr},
    {"NegativeOffsets", [](auto& b) { PutU32(b, kGlyphA + 8, 0x8000FFFF); }, nullptr},
    {"AdvanceMaximum", [](auto& b) { PutU16(b, kGlyphA + 12, 0x7FFF); }, nullptr},
    {"BitmapsShareBytes", [](auto& b) { PutU32(b, 20 + 0xC1 * 16, kBitmaps); }, nullptr},
    {"UnusedBytesAfterBitmaps",
     [](auto& b) {
         // Spare bytes are allowed only when the size field counts them; compare
         // ExtraByteNotCounted.
         b.resize(b.size() + 3, 0xEE);
         FixSize(b);
     },
     nullptr},
    {"WidthOnlyGlyphWithoutPicture", [](auto& b) { PutU16(b, kGlyphSpace + 4, 5); }, nullptr},
    {"LargestGlyphEndingAtTheLastByte",
     [](auto& b) {
         // The old end has to be taken before the resize, as it becomes the offset of the new
         // bitmap. The file then holds 4126 + 1048576 bytes and the bitmap ends exactly with it.
         const size_t at = b.size();
         b.resize(at + 1024 * 1024, 1);
         FixSize(b);
         PutU16(b, kGlyphA + 4, 1024);
         PutU16(b, kGlyphA + 6, 1024);
         PutU32(b, kGlyphA, static_cast<uint32_t>(at));
     },
     nullptr},
};

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DftFontMutation, testing::ValuesIn(kMutations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DftFont, RefusalWithoutErrorOutIsFine) {
    // Ten bytes are too few for the header, so the reader has a refusal to report and nowhere to
    // put its detail.
    const std::vector<uint8_t> bytes(10, 0);
    EXPECT_FALSE(ParseDftFont(bytes));
}

}  // namespace
}  // namespace velmorine
