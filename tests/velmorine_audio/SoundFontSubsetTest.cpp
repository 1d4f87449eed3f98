// Cutting a soundfont down to the presets a tune plays.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velmorine/audio/SoundFontFiles.h"
#include "velmorine/audio/SoundFontSubset.h"
#include "velmorine/audio/TunePrograms.h"

namespace velmorine::audio {
namespace {

void Put16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Chunk(std::vector<uint8_t>& out, const char* name, const std::vector<uint8_t>& body) {
    out.insert(out.end(), name, name + 4);
    Put16(out, unsigned(body.size()));
    Put16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> Named(const char* name, size_t size) {
    std::vector<uint8_t> record(size, 0);
    std::memcpy(record.data(), name, std::strlen(name));
    return record;
}

// Three presets: 0:5 and 0:7 play instrument 1, 128:0 plays instruments 0
// and 1; instrument 0 plays sample 0, instrument 1 sample 1.
std::vector<uint8_t> PresetList() {
    std::vector<uint8_t> phdr, pbag, pgen, inst, ibag, igen;
    const auto preset = [&](const char* name, unsigned program, unsigned bank, unsigned bag) {
        auto record = Named(name, 38);
        record[20] = uint8_t(program);
        record[22] = uint8_t(bank);
        record[24] = uint8_t(bag);
        phdr.insert(phdr.end(), record.begin(), record.end());
    };
    preset("five", 5, 0, 0);
    preset("drums", 0, 128, 1);
    preset("seven", 7, 0, 3);
    preset("EOP", 0, 0, 4);
    // Zones: five -> inst 1; drums -> inst 0, inst 1; seven -> inst 1;
    // each zone a pan, then its instrument.
    for (unsigned gen : {0u, 2u, 4u, 6u, 8u}) {
        Put16(pbag, gen);
        Put16(pbag, 0);
    }
    for (unsigned instrument : {1u, 0u, 1u, 1u}) {
        Put16(pgen, 17);
        Put16(pgen, 100);
        Put16(pgen, 41);
        Put16(pgen, instrument);
    }
    pgen.insert(pgen.end(), 4, 0);
    for (const auto& [name, bag] : {std::pair{"low", 0u}, {"high", 1u}, {"EOI", 2u}}) {
        auto record = Named(name, 22);
        record[20] = uint8_t(bag);
        inst.insert(inst.end(), record.begin(), record.end());
    }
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
    Chunk(list, "pmod", std::vector<uint8_t>(10, 0));
    Chunk(list, "pgen", pgen);
    Chunk(list, "inst", inst);
    Chunk(list, "ibag", ibag);
    Chunk(list, "imod", std::vector<uint8_t>(10, 0));
    Chunk(list, "igen", igen);
    std::vector<uint8_t> shdr;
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
    for (size_t at = 0; at + 8 <= list.size();) {
        const size_t size = list[at + 4] | list[at + 5] << 8;
        if (std::memcmp(&list[at], name, 4) == 0) {
            std::vector<std::vector<uint8_t>> records;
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
    const auto kept = KeepPresets(PresetList(), {{{0, 7}}, {{0, 99}}}).body;
    ASSERT_TRUE(kept.has_value());
    const auto phdr = Part(*kept, "phdr", 38);
    ASSERT_EQ(phdr.size(), 2u) << "seven and the closing record";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(phdr[0].data())), "seven");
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
    for (size_t size = 0; size < whole.size(); size += 7) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(size));
        EXPECT_FALSE(KeepPresets(cut, {{{0, 5}}}).body.has_value()) << "cut to " << size;
    }
    auto wrongInstrument = whole;
    // The first zone's instrument: the second record of pgen, which comes
    // after phdr, pbag and pmod.
    const size_t pgenAt = 8 + 4 * 38 + 8 + 5 * 4 + 8 + 10 + 8 + 4;
    ASSERT_EQ(wrongInstrument[pgenAt], 41);
    wrongInstrument[pgenAt + 2] = 2;  // the closing record, no instrument
    EXPECT_FALSE(KeepPresets(wrongInstrument, {{{0, 5}}}).body.has_value());
    auto fallingBags = whole;
    fallingBags[8 + 38 + 24] = 9;  // drums' first zone past the bags
    EXPECT_FALSE(KeepPresets(fallingBags, {{{0, 5}}}).body.has_value());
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
    const int id = fluid_synth_sfload(synth, name->c_str(), 0);
    ASSERT_NE(id, FLUID_FAILED);
    std::vector<std::string> presets;
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
        presets.push_back(std::to_string(fluid_preset_get_banknum(preset)) + ":" +
                          std::to_string(fluid_preset_get_num(preset)));
    }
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
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    ReadSoundFontsThroughSubsets(synth, settings);
    std::vector<float> left;
    if (fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) {
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, tune.data(), tune.size());
        fluid_player_play(player);
        std::vector<float> block(1024), right(1024);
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
    ASSERT_FALSE(tune.empty());
    const auto keys = KeysOfTune({tune.data(), tune.size()});
    std::vector<WantedPreset> wanted;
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
