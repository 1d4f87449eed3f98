// Cutting a soundfont down to the presets a tune plays.
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/velmorine_audio/SmallSoundFont.h"
#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/SoundFontFiles.h"
#include "velmorine/audio/SoundFontSubset.h"
#include "velmorine/audio/TunePrograms.h"

namespace velmorine::audio {
namespace {

// Builds small soundfont preset lists and files in memory, cuts them down with KeepPresets or
// AddSubset, and checks what is kept, what is refused and how the result plays. The first tests
// use a preset list written byte by byte here; the later ones take theirs from SmallSoundFont. The
// results are read back as fixed-size records, so a test can compare indices directly, and the
// refusal tests damage a copy of a good list at an offset worked out from its parts. The last
// tests pass the cut-down font to the synthesiser, where the subset reading must be set up before
// the font is loaded.
void Put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Appends a part as its four-character name, a four-byte little-endian size and its body. The
// size's upper half is written as zero, so a body must stay below 65536 bytes. No pad byte is
// added, so a body must also be of even length, as every part built here is.
void Chunk(std::vector<uint8_t>& out, const char* name, const std::vector<uint8_t>& body) {
    out.insert(out.end(), name, name + 4);
    Put16(out, unsigned(body.size()));
    Put16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
}

// Gives a record of `size` bytes with the name at its start and zeros after it. The name must be
// shorter than the record's name field: the zeros behind it end the string when a test reads it
// back, and the callers then fill in the fields further on.
std::vector<uint8_t> Named(const char* name, size_t size) {
    std::vector<uint8_t> record(size, 0);
    std::memcpy(record.data(), name, std::strlen(name));
    return record;
}

// Three presets: 0:5 and 0:7 play instrument 1, 128:0 plays instruments 0
// and 1; instrument 0 plays sample 0, instrument 1 sample 1.
std::vector<uint8_t> PresetList() {
    // Each part refers to the next by index: a preset or instrument record holds its first zone,
    // and a zone record holds its first generator. Where a run ends is not stored; it is the start
    // held by the following record, which is why every part needs a closing record.
    std::vector<uint8_t> phdr, pbag, pgen, inst, ibag, igen;
    // Takes the program before the bank, the other way round from PresetId, which gives the bank
    // first. Program, bank and first zone each fill only the low byte of a two-byte field, so they
    // must be below 256; bank 128 still fits.
    const auto preset = [&](const char* name, unsigned program, unsigned bank, unsigned bag) {
        auto record = Named(name, 38);
        record[20] = uint8_t(program);
        record[22] = uint8_t(bank);
        record[24] = uint8_t(bag);
        phdr.insert(phdr.end(), record.begin(), record.end());
    };
    // The last argument is the preset's first zone. "drums" starts at 1 and "seven" at 3, so the
    // drums own zones 1 and 2; the closing record's 4 ends the single zone of "seven".
    preset("five", 5, 0, 0);
    preset("drums", 0, 128, 1);
    preset("seven", 7, 0, 3);
    preset("EOP", 0, 0, 4);
    // Zones: five -> inst 1; drums -> inst 0, inst 1; seven -> inst 1;
    // each zone a pan, then its instrument.
    for (unsigned gen : {0u, 2u, 4u, 6u, 8u}) {
        // Every zone has two generators, so the starts go up in twos, and the fifth record, 8,
        // ends the last zone. The modulator index stays 0 throughout, as there are no modulators.
        Put16(pbag, gen);
        Put16(pbag, 0);
    }
    // One pass for each preset zone in zone order: "five", the two of the drums, then "seven". The
    // instrument generator comes last in its zone, as the SoundFont format requires.
    for (unsigned instrument : {1u, 0u, 1u, 1u}) {
        Put16(pgen, 17);
        Put16(pgen, 100);
        Put16(pgen, 41);
        Put16(pgen, instrument);
    }
    // The closing generator record, at index 8, where the closing zone record points.
    pgen.insert(pgen.end(), 4, 0);
    for (const auto& [name, bag] : {std::pair{"low", 0u}, {"high", 1u}, {"EOI", 2u}}) {
        auto record = Named(name, 22);
        record[20] = uint8_t(bag);
        inst.insert(inst.end(), record.begin(), record.end());
    }
    // One generator for each instrument zone: zone 0 holds generator 0, zone 1 generator 1, and
    // the third record closes the part.
    for (unsigned gen : {0u, 1u, 2u}) {
        Put16(ibag, gen);
        Put16(ibag, 0);
    }
    for (unsigned sample : {0u, 1u}) {
        Put16(igen, 53);
        Put16(igen, sample);
    }
    igen.insert(igen.end(), 4, 0);
    std::vector<uint8_t> list;
    Chunk(list, "phdr", phdr);
    Chunk(list, "pbag", pbag);
    // A single zeroed record of ten bytes: the closing one, so the list has no modulators and the
    // zones' modulator index 0 points at it.
    Chunk(list, "pmod", std::vector<uint8_t>(10, 0));
    Chunk(list, "pgen", pgen);
    Chunk(list, "inst", inst);
    Chunk(list, "ibag", ibag);
    Chunk(list, "imod", std::vector<uint8_t>(10, 0));
    Chunk(list, "igen", igen);
    std::vector<uint8_t> shdr;
    // The headers hold nothing but their names. That is enough for cutting, where the tests only
    // count them, but such a list could not be played.
    for (const char* name : {"s0", "s1", "EOS"}) {
        const auto record = Named(name, 46);
        shdr.insert(shdr.end(), record.begin(), record.end());
    }
    Chunk(list, "shdr", shdr);
    return list;
}

// The records of one part of a preset list.
std::vector<std::vector<uint8_t>> Part(const std::vector<uint8_t>& list, const char* name,
                                       size_t record) {
    // Walks from part to part by the stored sizes. The step is at least the eight bytes of the
    // name and size, so the loop ends even on an empty part; a part that is not there gives an
    // empty result.
    for (size_t at = 0; at + 8 <= list.size();) {
        // Reads only the low half of the size, which is enough for lists whose parts stay below
        // 65536 bytes.
        const size_t size = list[at + 4] | list[at + 5] << 8;
        if (std::memcmp(&list[at], name, 4) == 0) {
            std::vector<std::vector<uint8_t>> records;
            // The closing record is among those returned, so a count is one more than the real
            // presets, zones or instruments. Bytes left over after the last whole record are
            // dropped.
            for (size_t r = 0; r < size / record; ++r) {
                records.emplace_back(list.begin() + long(at + 8 + r * record),
                                     list.begin() + long(at + 8 + (r + 1) * record));
            }
            return records;
        }
        at += 8 + size;
    }
    return {};
}

unsigned U16(const std::vector<uint8_t>& record, size_t at) {
    return record[at] | record[at + 1] << 8;
}

TEST(SoundFontSubset, KeepsThePresetsWantedWithTheirInstrumentsRenumbered) {
    // 0:99 is not in the list. Asking for it must not make the cut fail: the presets that are
    // there are still kept.
    const auto kept = KeepPresets(PresetList(), {{{0, 7}}, {{0, 99}}}).body;
    ASSERT_TRUE(kept.has_value());
    const auto phdr = Part(*kept, "phdr", 38);
    ASSERT_EQ(phdr.size(), 2u) << "seven and the closing record";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(phdr[0].data())), "seven");
    // In the full list "seven" starts at zone 3. Once it is the only preset left its zone is
    // number 0, so the index must have been rewritten and not copied.
    EXPECT_EQ(U16(phdr[0], 24), 0u);
    EXPECT_EQ(U16(phdr[1], 24), 1u) << "the closing record ends the one zone";
    const auto pgen = Part(*kept, "pgen", 4);
    ASSERT_EQ(pgen.size(), 3u);
    EXPECT_EQ(U16(pgen[0], 0), 17u);
    EXPECT_EQ(U16(pgen[1], 0), 41u);
    EXPECT_EQ(U16(pgen[1], 2), 0u) << "instrument 1 is the first and only one kept";
    const auto inst = Part(*kept, "inst", 22);
    ASSERT_EQ(inst.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inst[0].data())), "high");
    const auto igen = Part(*kept, "igen", 4);
    ASSERT_EQ(igen.size(), 2u);
    EXPECT_EQ(U16(igen[0], 2), 1u) << "samples keep their numbers";
    EXPECT_EQ(Part(*kept, "shdr", 46).size(), 3u) << "every sample header stays";

    // The drums use both instruments, numbered in the order used.
    const auto drums = KeepPresets(PresetList(), {{{128, 0}}}).body;
    ASSERT_TRUE(drums.has_value());
    const auto drumInst = Part(*drums, "inst", 22);
    ASSERT_EQ(drumInst.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(drumInst[0].data())), "low");
}

TEST(SoundFontSubset, RefusesABrokenPresetList) {
    const auto whole = PresetList();
    ASSERT_TRUE(KeepPresets(whole, {{{0, 5}}}).body.has_value());
    // The list is 528 bytes long, so the cuts run from 0 to 525 bytes: some fall inside a part's
    // name or size, others inside its records, and even the last one, three bytes short, must be
    // refused.
    for (size_t size = 0; size < whole.size(); size += 7) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(size));
        EXPECT_FALSE(KeepPresets(cut, {{{0, 5}}}).body.has_value()) << "cut to " << size;
    }
    auto wrongInstrument = whole;
    // The first zone's instrument: the second record of pgen, which comes
    // after phdr, pbag and pmod.
    const size_t pgenAt = 8 + 4 * 38 + 8 + 5 * 4 + 8 + 10 + 8 + 4;
    // The offset comes to 218. This check makes sure that it lands on an instrument generator
    // before the next line changes the number two bytes further on; if the list's layout changed,
    // the test would otherwise damage some other field.
    ASSERT_EQ(wrongInstrument[pgenAt], 41);
    wrongInstrument[pgenAt + 2] = 2;  // the closing record, no instrument
    EXPECT_FALSE(KeepPresets(wrongInstrument, {{{0, 5}}}).body.has_value());
    auto fallingBags = whole;
    // The drums' first zone is also where "five" ends, so the preset asked for is itself affected:
    // its zones would run from 0 to 9 in a part of five records.
    fallingBags[8 + 38 + 24] = 9;  // drums' first zone past the bags
    EXPECT_FALSE(KeepPresets(fallingBags, {{{0, 5}}}).body.has_value());
}

// Where each part of a preset list body starts (its records, after the
// part's name and size).
size_t RecordsOf(const std::vector<uint8_t>& list, const char* name) {
    for (size_t at = 0; at + 8 <= list.size();) {
        const size_t size = list[at + 4] | list[at + 5] << 8;
        if (std::memcmp(&list[at], name, 4) == 0) {
            return at + 8;
        }
        at += 8 + size;
    }
    // Marks the test as failed without leaving the function, since googletest's fatal checks work
    // only in functions that return nothing. The 0 after it merely gives the caller a value.
    ADD_FAILURE() << "no part " << name;
    return 0;
}

// Overwrites two bytes in place, low byte first, so nothing after them moves. On a four-byte chunk
// size it changes one half and leaves the other as it was.
void Set16(std::vector<uint8_t>& bytes, size_t at, unsigned value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

// Writes a four-letter chunk name over the bytes at `at`.
void SetName(std::vector<uint8_t>& bytes, size_t at, std::string_view name) {
    std::copy(name.begin(), name.end(), bytes.begin() + std::ptrdiff_t(at));
}

// Two presets, each zone of each instrument over keys of its own.
testing::SmallSoundFont TwoPresetFont() {
    testing::SmallSoundFont font;
    font.samples = 3;
    // The first instrument has a global zone without a sample, two halves that meet between keys
    // 59 and 60, and a one-key zone at 64 overlapping the upper half. The second has the awkward
    // ranges: one running past key 127, one wholly beyond it and one that ends below its start.
    font.instruments = {
        {"split", {{-1}, {0, true, 0, 59}, {1, true, 60, 127}, {2, true, 64, 64}}},
        {"wide", {{0, true, 100, 200}, {1, true, 200, 255}, {2, true, 70, 50}}},
    };
    // "split" and "low half" play the same instrument, the second only up to key 63, so the tests
    // can tell a preset zone's own limit from the ranges of the instrument's zones.
    font.presets = {{"split", 0, 1, {{0}}},
                    {"wide", 0, 2, {{1, true, 0, 127}}},
                    {"low half", 0, 3, {{0, true, 0, 63}}}};
    return font;
}

// The samples the kept instrument zones play, in order.
std::vector<unsigned> KeptSamples(const std::vector<uint8_t>& kept) {
    std::vector<unsigned> samples;
    for (const auto& gen : Part(kept, "igen", 4)) {
        // Generator 53 names a zone's sample. Others, such as key ranges, are passed over, so a
        // zone counts once, and a global zone, having no sample, does not show up at all.
        if (U16(gen, 0) == 53) {
            samples.push_back(U16(gen, 2));
        }
    }
    return samples;
}

// The keys are listed one by one and are not a range: Keys({59, 127}) is two keys, with none of
// those between.
KeySet Keys(std::initializer_list<unsigned> keys) {
    KeySet set;
    for (unsigned key : keys) {
        set.set(key);
    }
    return set;
}

// Of each instrument, the zones of the keys played, each key range read to
// its last key inclusive; a range past key 127 is read up to it and said.
TEST(SoundFontSubset, KeepsTheZonesOfTheKeysPlayed) {
    const auto list = TwoPresetFont().PresetList();
    // Key 64 lies in both 60-127 and 64-64, so samples 1 and 2 stay. For 0:3 with keys 40 and 64,
    // the preset's zone 0-63 first drops 64, which leaves key 40 and sample 0; looking at the
    // instrument's ranges alone would also keep samples 1 and 2.
    const struct {
        const char* what;
        PresetId preset;
        KeySet keys;
        std::vector<unsigned> samples;
        bool pastLastKey;
    } cases[] = {
        {"below the split", {0, 1}, Keys({40}), {0}, false},
        {"the split's lowest key", {0, 1}, Keys({60}), {1}, false},
        {"the split's highest key", {0, 1}, Keys({59, 127}), {0, 1}, false},
        {"a zone of one key", {0, 1}, Keys({64}), {1, 2}, false},
        {"a range past key 127 is read up to it", {0, 2}, Keys({127}), {0}, true},
        {"ranges starting past key 127, or ending below their start, play none",
         {0, 2},
         KeySet().set(),
         {0},
         true},
        {"the preset's zone limits its instrument's keys", {0, 3}, Keys({40, 64}), {0}, false},
    };
    for (const auto& c : cases) {
        const PresetListCut cut = KeepPresets(list, {{c.preset, c.keys}});
        ASSERT_TRUE(cut.body.has_value()) << c.what << ": " << cut.problem;
        EXPECT_EQ(KeptSamples(*cut.body), c.samples) << c.what;
        // A problem can come with a body: it is then a notice about a font that was still cut
        // down. The presets of "split" must not give it, though another instrument in the same
        // list has such a range.
        EXPECT_EQ(cut.problem.find("past key 127") != std::string::npos, c.pastLastKey)
            << c.what << ": " << cut.problem;
        EXPECT_EQ(cut.found, (std::vector<PresetId>{c.preset})) << c.what;
    }
}

// An instrument that two presets play keeps the zones of the keys of both,
// whichever preset comes first in the list.
TEST(SoundFontSubset, AnInstrumentOfTwoPresetsKeepsTheKeysOfBoth) {
    const auto list = TwoPresetFont().PresetList();
    // In the first case key 90 needs sample 1 and key 40 sample 0. The keys of both presets have
    // to be gathered before the instrument's zones are chosen; choosing them at the first preset
    // met would lose the other's sample.
    const struct {
        const char* what;
        std::vector<WantedPreset> wanted;
        std::vector<unsigned> samples;
    } cases[] = {
        // 0:1 comes first in the list, 0:3 plays only keys up to 63.
        {"the first preset high, the second low",
         {{{0, 1}, Keys({90})}, {{0, 3}, Keys({40})}},
         {0, 1}},
        {"the first preset low, the second high",
         {{{0, 3}, Keys({60})}, {{0, 1}, Keys({40})}},
         {0, 1}},
        {"both on the same keys", {{{0, 1}, Keys({40})}, {{0, 3}, Keys({40})}}, {0}},
    };
    for (const auto& c : cases) {
        const PresetListCut cut = KeepPresets(list, c.wanted);
        ASSERT_TRUE(cut.body.has_value()) << c.what << ": " << cut.problem;
        // Two records are the shared instrument and the closing one; a copy for each preset would
        // make three.
        EXPECT_EQ(Part(*cut.body, "inst", 22).size(), 2u) << c.what << ": the instrument once";
        EXPECT_EQ(KeptSamples(*cut.body), c.samples) << c.what;
    }
}

// A list whose records or indices do not hold together is refused whole:
// every index must point inside the part it indexes, and every part must be
// a whole number of records.
TEST(SoundFontSubset, RefusesAListWhoseIndicesOrPartsDoNotHold) {
    const auto list = TwoPresetFont().PresetList();
    // Counts the records of the undamaged list, closing record included. Used as an index, the
    // count is therefore the first value past the part, the smallest one that must be refused.
    const auto count = [&](const char* part, size_t record) {
        return unsigned(Part(list, part, record).size());
    };
    // The second case sets the third preset's first zone to 0 while the second preset, the one
    // asked for, starts at 1, so its zones would end before they begin. The last case names the
    // closing instrument record, which exists but is no instrument.
    const struct {
        const char* what;
        const char* part;
        size_t record;
        size_t index;  // of the record; -1: the closing one
        size_t field;
        unsigned value;
    } cases[] = {
        {"the closing preset's zones end past the bags", "phdr", 38, size_t(-1), 24,
         count("pbag", 4)},
        {"a preset's zones start before the last one's", "phdr", 38, 2, 24, 0},
        {"the closing instrument's zones end past the bags", "inst", 22, size_t(-1), 20,
         count("ibag", 4)},
        {"a preset zone's generators end past the part", "pbag", 4, size_t(-1), 0,
         count("pgen", 4)},
        {"an instrument zone's modulators end past the part", "ibag", 4, size_t(-1), 2,
         count("imod", 10)},
        {"a zone names an instrument past the last", "pgen", 4, 2, 2, count("inst", 22) - 1},
    };
    const PresetId wanted{0, 2};
    // The undamaged list must be accepted first; otherwise the refusals below could have some
    // other cause than the damage.
    ASSERT_TRUE(KeepPresets(list, {{wanted}}).body.has_value());
    for (const auto& c : cases) {
        auto broken = list;
        const size_t index =
            c.index == size_t(-1) ? Part(list, c.part, c.record).size() - 1 : c.index;
        // The offset is the part's first record, plus the whole records before the one meant, plus
        // the field: for the third preset's zone index, 2 * 38 + 24 = 100 bytes into the part.
        Set16(broken, RecordsOf(list, c.part) + index * c.record + c.field, c.value);
        const PresetListCut cut = KeepPresets(broken, {{wanted}});
        EXPECT_FALSE(cut.body.has_value()) << c.what;
        EXPECT_FALSE(cut.problem.empty()) << c.what;
    }
    // A part of a size that is no whole number of its records, the rest in
    // its place.
    for (const char* part : {"pbag", "pgen", "ibag", "shdr"}) {
        auto odd = list;
        const size_t at = RecordsOf(list, part) - 4;
        // The size grows by two and two bytes are put in to match, so the walk still finds the
        // parts that follow. What is wrong is then only the remainder of two bytes, as 4 and 46
        // both divide the original sizes.
        Set16(odd, at, U16(odd, at) + 2);
        odd.insert(odd.begin() + long(at + 4), {0, 0});
        EXPECT_FALSE(KeepPresets(odd, {{wanted}}).body.has_value()) << part << " of an odd size";
    }
    // A part with no records at all, not even its closing one.
    for (const auto& [part, record] : {std::pair{"phdr", size_t(38)},
                                       {"pbag", 4},
                                       {"pmod", 10},
                                       {"pgen", 4},
                                       {"inst", 22},
                                       {"ibag", 4},
                                       {"imod", 10},
                                       {"igen", 4},
                                       {"shdr", 46}}) {
        auto empty = list;
        const size_t at = RecordsOf(list, part);
        // The size is set to zero and the records are taken out together, which keeps the next
        // part where the walk expects it. The length to erase comes from the untouched list, since
        // the copy now says zero.
        Set16(empty, at - 4, 0);
        empty.erase(empty.begin() + long(at),
                    empty.begin() + long(at + count(part, record) * record));
        const PresetListCut cut = KeepPresets(empty, {{wanted}});
        EXPECT_FALSE(cut.body.has_value()) << part << " without records";
        EXPECT_FALSE(cut.problem.empty()) << part << " without records";
    }
}

// The bytes of a file, read as FindPresetList reads.
std::optional<ChunkPlace> FindIn(const std::vector<uint8_t>& file, std::string* why) {
    return FindPresetList(
        file.size(),
        [&file](uint64_t at, uint8_t* to, size_t count) {
            // Checks the start before subtracting it, so the subtraction cannot wrap round, and
            // compares against the bytes left instead of adding `at` and `count`, which could
            // overflow. A read that does not fit fails as a whole and copies nothing.
            if (at > file.size() || count > file.size() - at) {
                return false;
            }
            std::memcpy(to, file.data() + at, count);
            return true;
        },
        why);
}

size_t PresetListAt(const std::vector<uint8_t>& file) {
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    // The word "pdta" follows the list chunk's own name and size, four bytes each, so eight bytes
    // back is where the chunk starts. The first match counts, so the word must not turn up earlier
    // in the file.
    return bytes.find("pdta") - 8;
}

// The preset list is found wherever it stands among the file's chunks,
// past every pad byte of an odd-sized chunk, with what follows it.
TEST(SoundFontSubset, FindsThePresetListWhereverItStands) {
    const auto font = testing::OneToneFont({{0, 5}});
    auto trailing = font;
    trailing.afterPresetList = {{"note", {1, 2, 3}}, {"more", {4, 5}}};
    auto oddBefore = font;
    oddBefore.beforePresetList = {{"odd ", {1, 2, 3}}, {"one ", {9}}};
    // The trailing chunks take 22 bytes: a header of 8, three bytes and a pad byte, then another
    // header of 8 and two bytes that need no pad.
    const struct {
        const char* what;
        testing::SmallSoundFont font;
        size_t after;  // the bytes of chunks after the list
    } cases[] = {
        {"the list ends the file", font, 0},
        {"chunks follow the list", trailing, 8 + 3 + 1 + 8 + 2},
        {"odd-sized chunks before the list, each with its pad byte", oddBefore, 0},
    };
    for (const auto& c : cases) {
        const auto file = c.font.Bytes();
        std::string why;
        const auto place = FindIn(file, &why);
        ASSERT_TRUE(place.has_value()) << c.what << ": " << why;
        EXPECT_EQ(place->offset, PresetListAt(file)) << c.what;
        // The chunk's size counts the four bytes of the word "pdta", which PresetList() leaves
        // out.
        EXPECT_EQ(place->size, c.font.PresetList().size() + 4) << c.what;
        // The list's end and the file's end are separate results: they are equal only when no
        // chunk follows the list.
        EXPECT_EQ(place->end, file.size() - c.after) << c.what;
        EXPECT_EQ(place->fileEnd, file.size()) << c.what;
    }
}

TEST(SoundFontSubset, RefusesAFileThatIsNoWholeSoundFont) {
    const auto file = testing::OneToneFont({{0, 5}}).Bytes();
    // Shortening or lengthening the bytes leaves the RIFF length at the start as it was, so the
    // file and its stated length disagree, by ten bytes one way and by six the other.
    auto cutShort = file;
    cutShort.resize(file.size() - 10);
    auto longer = file;
    longer.insert(longer.end(), 6, 0);
    auto wave = file;
    // Bytes 8 to 11 of a RIFF file say what kind of file it is, after "RIFF" and the length.
    SetName(wave, 8, "WAVE");
    auto noList = file;
    SetName(noList, PresetListAt(file) + 8, "xdta");
    auto chunkPastEnd = file;
    const size_t samples =
        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()).find("sdta");
    // The list's size lies in the four bytes before "sdta", its high half in the last two. With
    // 0xFFFF there the size is at least 4294901760, far past the end of so small a file.
    Set16(chunkPastEnd, samples - 2, 0xFFFF);  // the sample list's size, high half
    for (const auto& [what, bytes] : {std::pair{"cut short", cutShort},
                                      {"longer than its RIFF length", longer},
                                      {"not a soundfont", wave},
                                      {"no preset list", noList},
                                      {"a chunk past the end", chunkPastEnd}}) {
        std::string why;
        EXPECT_FALSE(FindIn(bytes, &why).has_value()) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

// Through the engine's own reading: a font of each layout is cut down and
// the synthesiser reads the cut-down font, holding just the preset asked
// for, and plays it.
TEST(SoundFontSubset, TheSynthesiserPlaysTheCutDownFontOfEachLayout) {
    auto font = testing::OneToneFont({{0, 5}, {0, 6}, {128, 0}});
    auto trailing = font;
    trailing.afterPresetList = {{"note", {1, 2, 3}}};
    // The process number in the name keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmorine-layouts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // Has to come before the fonts are loaded, as the name AddSubset gives is meant for this
    // reading.
    ReadSoundFontsThroughSubsets(synth, settings);
    for (const auto& [what, layout] :
         {std::pair{"plain", font}, {"a chunk after the list", trailing}}) {
        // Both layouts use the same path, so the second overwrites the first; the font loaded from
        // it is unloaded at the end of each pass.
        const std::string path = (dir / "font.sf2").string();
        testing::WriteFile(path, layout.Bytes());
        const SubsetFile subset = AddSubset(path, {{{0, 6}}, {{0, 99}}});
        ASSERT_TRUE(subset.name.has_value()) << what << ": " << subset.problem;
        EXPECT_EQ(subset.found, (std::vector<PresetId>{{0, 6}})) << what;
        const int id = fluid_synth_sfload(synth, subset.name->c_str(), 1);
        ASSERT_NE(id, FLUID_FAILED) << what;
        std::vector<int> programs;
        fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, id);
        fluid_sfont_iteration_start(sfont);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
            programs.push_back(fluid_preset_get_num(preset));
        }
        EXPECT_EQ(programs, std::vector<int>{6}) << what;
        // With dynamic sample loading the synthesiser loads a preset's samples when a channel
        // selects it, so this step, and not the font's loading, is where the cut-down font's
        // samples are first needed.
        fluid_synth_program_change(synth, 0, 6);
        fluid_synth_noteon(synth, 0, 69, 100);
        std::vector<float> left(2048), right(2048);
        fluid_synth_write_float(synth, 2048, left.data(), 0, 1, right.data(), 0, 1);
        EXPECT_GT(*std::max_element(left.begin(), left.end()), 0.01f) << what;
        // The order matters for unloading: the voices are stopped, a short block is rendered so
        // that they end, and the channel lets go of its preset. Fluidsynth puts off freeing a font
        // whose samples are still in use.
        fluid_synth_all_sounds_off(synth, -1);
        fluid_synth_write_float(synth, 64, left.data(), 0, 1, right.data(), 0, 1);
        fluid_synth_unset_program(synth, 0);
        fluid_synth_sfunload(synth, id, 1);
    }
    // The synthesiser goes before the settings it was made with, which must outlive it.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    std::filesystem::remove_all(dir);
}

// With the real soundfont, when it is installed: the synthesiser reads the
// cut-down file and finds exactly the presets wanted, and plays them.
TEST(SoundFontSubset, TheSynthesiserReadsTheCutDownSoundFont) {
    const std::string font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!std::filesystem::exists(font)) {
        GTEST_SKIP() << font << " is not installed";
    }
    const auto name = AddSubset(font, {{{0, 80}}, {{128, 0}}}).name;
    ASSERT_TRUE(name.has_value());
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    ReadSoundFontsThroughSubsets(synth, settings);
    // The last argument, 0, leaves the channels' presets as they are, so the program change
    // further down is what selects the new font's preset.
    const int id = fluid_synth_sfload(synth, name->c_str(), 0);
    ASSERT_NE(id, FLUID_FAILED);
    std::vector<std::string> presets;
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
        presets.push_back(std::to_string(fluid_preset_get_banknum(preset)) + ":" +
                          std::to_string(fluid_preset_get_num(preset)));
    }
    // Compares the order as well as the presets, and a third preset left in the font would fail it
    // too.
    EXPECT_EQ(presets, (std::vector<std::string>{"0:80", "128:0"}));
    fluid_synth_program_change(synth, 0, 80);
    fluid_synth_noteon(synth, 0, 69, 100);
    std::vector<float> left(4096), right(4096);
    fluid_synth_write_float(synth, 4096, left.data(), 0, 1, right.data(), 0, 1);
    const float peak = *std::max_element(left.begin(), left.end());
    EXPECT_GT(peak, 0.01f) << "the cut-down soundfont's samples play";
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

// The game's tune, `seconds` of it, as the synthesiser plays it from the
// soundfont `font` (left channel).
std::vector<float> Render(const std::string& font, const std::vector<uint8_t>& tune,
                          double seconds) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // The player then moves on with the samples rendered and not with the clock, so two renders of
    // one tune place each note at the same sample and can be compared one by one. It must be set
    // before the player is made.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    ReadSoundFontsThroughSubsets(synth, settings);
    std::vector<float> left;
    // A font that cannot be loaded gives an empty result. The caller notices: one empty render
    // differs in size from the other, and two empty ones fail its loudness check.
    if (fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) {
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, tune.data(), tune.size());
        fluid_player_play(player);
        std::vector<float> block(1024), right(1024);
        // Renders whole blocks, so the result can be a little longer than asked: 12 seconds are
        // 529200 samples, and 517 blocks give 529408.
        while (double(left.size()) < seconds * 44100) {
            fluid_synth_write_float(synth, 1024, block.data(), 0, 1, right.data(), 0, 1);
            left.insert(left.end(), block.begin(), block.end());
        }
        delete_fluid_player(player);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return left;
}

// The game's tune sounds the same from the soundfont cut down to its
// presets and keys as from the whole soundfont: nothing it plays is left out.
TEST(SoundFontSubset, TheGamesTuneSoundsTheSameFromTheCutDownSoundFont) {
    const std::string font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!std::filesystem::exists(font)) {
        GTEST_SKIP() << font << " is not installed";
    }
    std::ifstream in(std::string(GALLERY_GAME_DIR) + "/data/sound/music.mid", std::ios::binary);
    const std::vector<uint8_t> tune((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as empty, so this catches a missing tune as well.
    ASSERT_FALSE(tune.empty());
    const auto keys = KeysOfTune({tune.data(), tune.size()});
    std::vector<WantedPreset> wanted;
    // Keys are known for each channel, not for each program, so a channel that changes program
    // asks for all its keys with each one. That may keep more zones than needed but leaves none
    // out. Channel 9 is the drum channel, whose presets lie in bank 128.
    for (const TuneProgram& p : ProgramsOfTune({tune.data(), tune.size()})) {
        wanted.push_back(
            WantedPreset{{p.channel == 9 ? uint16_t(128) : p.bank, p.program}, keys[p.channel]});
    }
    ASSERT_GE(wanted.size(), 2u);
    const auto name = AddSubset(font, wanted).name;
    ASSERT_TRUE(name.has_value());
    const auto whole = Render(font, tune, 12);
    const auto cut = Render(*name, tune, 12);
    ASSERT_EQ(whole.size(), cut.size());
    // The allowed difference is relative to the loudest sample: at a peak of 0.5 it is 0.00005.
    // Two silent renders would agree perfectly, which is why the peak is checked on its own.
    float loudest = 0;
    float most = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        loudest = std::max(loudest, std::fabs(whole[i]));
        most = std::max(most, std::fabs(whole[i] - cut[i]));
    }
    EXPECT_GT(loudest, 0.01f) << "the tune is heard";
    EXPECT_LE(most, loudest * 1e-4f)
        << "the largest difference, against the loudest sample " << loudest;
}

}  // namespace
}  // namespace velmorine::audio
