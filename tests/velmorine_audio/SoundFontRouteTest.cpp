// The music route with soundfonts the tests write: which font and preset a
// tune's notes come from, what is read when a font cannot be cut down, and
// the one line each problem of a font prints.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/velmorine_audio/SmallSoundFont.h"
#include "tests/velmorine_audio/SoundFiles.h"
#include "velmorine/audio/MusicRoute.h"
#include "velmorine/audio/SoundFontFiles.h"
#include "velmorine/audio/SoundFontStack.h"
#include "velmorine/audio/SynthesiserMessages.h"

namespace velmorine::testing {
namespace {

class SoundFontRoute : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("velmorine-fonts-" + std::to_string(getpid()) + "-" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        WriteFile(path, bytes);
        return path;
    }

    std::filesystem::path dir_;
};

// Plays `tune` through `route` and gives the loudest frame of the first
// `seconds` it renders once sounding (0 when it never sounds).
float Loudest(audio::MusicRoute& route, const std::vector<uint8_t>& tune, double seconds = 0.3) {
    std::string why;
    if (!route.Play("tune.mid", tune, false, &why)) {
        return 0;
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!route.IsSounding() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<float> stereo(2 * 1024);
    float loudest = 0;
    for (size_t done = 0; double(done) < seconds * 44100; done += 1024) {
        std::fill(stereo.begin(), stereo.end(), 0.0f);
        route.Render(stereo.data(), 1024);
        for (float f : stereo) {
            loudest = std::max(loudest, std::fabs(f));
        }
    }
    return loudest;
}

// The engine's lines in what was printed (a library the synthesiser uses
// prints a warning of its own on some files it cannot read).
size_t Lines(const std::string& said) {
    size_t lines = 0;
    for (size_t at = 0; (at = said.find("Velmorine: ", at)) != std::string::npos; ++at) {
        ++lines;
    }
    return lines;
}

// A preset 0:80 that plays nothing on key 69: its only zone is for keys 0-10.
SmallSoundFont LowKeysOnly80() {
    SmallSoundFont font = OneToneFont({});
    font.presets = {{"low", 0, 80, {{0, true, 0, 10}}}};
    return font;
}

// The font's bytes made impossible to cut down but readable whole: the
// modulators of its first instrument's closing zone start past their one
// closing record, which the synthesiser forgives.
std::vector<uint8_t> Uncuttable(const SmallSoundFont& font) {
    auto bytes = font.Bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t zones = text.find("ibag") + 8;
    const size_t closing = zones + 4 * font.instruments.front().zones.size();
    bytes[closing + 2] = 1;
    return bytes;
}

// Every soundfont of the list serves, in order: a preset comes from the
// first font that has it, and a later font fills what an earlier one lacks.
TEST_F(SoundFontRoute, EachPresetComesFromTheFirstFontThatHasIt) {
    const std::string piano = Write("piano.sf2", OneToneFont({{0, 0}}).Bytes());
    const std::string lead = Write("lead.sf2", OneToneFont({{0, 80}}).Bytes());
    const std::string low = Write("low.sf2", LowKeysOnly80().Bytes());
    // The same, read whole.
    const std::string wholeLead = Write("whole-lead.sf2", Uncuttable(OneToneFont({{0, 80}})));
    const std::string wholeLow = Write("whole-low.sf2", Uncuttable(LowKeysOnly80()));
    const struct {
        const char* what;
        std::vector<std::string> fonts;
        bool heard;
    } cases[] = {
        {"a later font fills a preset the first lacks", {piano, lead}, true},
        {"the first font's preset plays, not a later one's", {lead, low}, true},
        {"the first font's preset plays even where it has no zone", {low, lead}, false},
        {"no font has it", {piano}, false},
        {"of two fonts read whole, the first one's plays", {wholeLow, wholeLead}, false},
        {"of two fonts read whole, the first one's plays (the other way round)",
         {wholeLead, wholeLow},
         true},
        {"a font read whole has the preset: a later one's is not read", {wholeLow, lead}, false},
        {"a font read whole lacks it: a later one fills it", {piano, wholeLead}, true},
    };
    const auto tune = MidiBytes(80, {69, 69}, 4);
    for (const auto& c : cases) {
        const auto route = audio::MakeMusicRoute(44100, c.fonts);
        const float loudest = Loudest(*route, tune);
        EXPECT_EQ(loudest > 0.001f, c.heard) << c.what << ": loudest " << loudest;
    }
}

// Two tunes one after the other, each on keys of its own: the second adds
// the zones it needs to what the first read, and the first's keys still
// play when it comes back.
TEST_F(SoundFontRoute, EachTuneInTurnHasEveryKeyItPlays) {
    SmallSoundFont font = OneToneFont({});
    font.samples = 2;
    font.instruments = {{"split", {{0, true, 0, 63}, {1, true, 64, 127}}}};
    font.presets = {{"split", 0, 5, {{0}}}};
    const auto route = audio::MakeMusicRoute(44100, {Write("split.sf2", font.Bytes())});
    const auto low = MidiBytes(5, {40, 40}, 4);
    const auto high = MidiBytes(5, {90, 90}, 4);
    for (const auto* tune : {&low, &high, &low}) {
        EXPECT_GT(Loudest(*route, *tune), 0.001f)
            << (tune == &low ? "the low tune" : "the high tune");
    }
}

// A tune stopped with its notes held leaves nothing sounding: the next tune,
// here one whose program no font has (so that it plays nothing itself),
// starts from silence.
TEST_F(SoundFontRoute, AStoppedTunesHeldNotesDoNotComeBackWithTheNext) {
    const auto route =
        audio::MakeMusicRoute(44100, {Write("tone.sf2", OneToneFont({{0, 5}}).Bytes())});
    // Held for 0.6 s of the tune, of which 0.3 s are rendered.
    EXPECT_GT(Loudest(*route, ChordMidiBytes(5, {57, 69}, 120)), 0.001f) << "the first tune";
    route->Stop();
    std::vector<float> fade(2 * 1024);
    route->Render(fade.data(), 1024);
    EXPECT_LT(Loudest(*route, MidiBytes(6, {69}, 4)), 0.001f) << "the first tune's notes sound on";
}

// A tune that selects `bank` (its first byte) and `program` on `channel`,
// then plays key 69.
std::vector<uint8_t> BankTune(uint8_t channel, uint8_t bank, uint8_t program) {
    std::vector<uint8_t> track = {0x00,
                                  uint8_t(0xB0 | channel),
                                  0x00,
                                  bank,
                                  0x00,
                                  uint8_t(0xC0 | channel),
                                  program,
                                  0x00,
                                  uint8_t(0x90 | channel),
                                  69,
                                  100,
                                  0x60,
                                  uint8_t(0x80 | channel),
                                  69,
                                  0,
                                  0x00,
                                  0xFF,
                                  0x2F,
                                  0x00};
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
    for (uint8_t byte : track) {
        file.push_back(byte);  // byte by byte: gcc 12 misjudges a range insert here
    }
    return file;
}

// A tune that plays key 69 once with each of `programs` in turn, on
// channel 0: an eighth of a beat each, with a rest of three eighths after.
std::vector<uint8_t> ProgramsInTurnTune(const std::vector<uint8_t>& programs) {
    std::vector<uint8_t> track;
    for (uint8_t program : programs) {
        const int rest = track.empty() ? 0 : 36;
        for (int byte : {rest, 0xC0, int(program), 0x00, 0x90, 69, 100, 12, 0x80, 69, 0}) {
            track.push_back(uint8_t(byte));
        }
    }
    for (uint8_t byte : {0x00, 0xFF, 0x2F, 0x00}) {
        track.push_back(byte);
    }
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,  0,   0,   6,   0,
                                 0,   0,   1,   0,   96, 'M', 'T', 'r', 'k'};
    for (int shift : {24, 16, 8, 0}) {
        file.push_back(uint8_t(track.size() >> shift));
    }
    for (uint8_t byte : track) {
        file.push_back(byte);
    }
    return file;
}

// Every preset a tune chooses is read before the tune sounds, however many
// it chooses: the sound device's thread, which renders the tune and so
// carries out its program changes, never reads a soundfont (it must never
// wait for a disk), and every instrument is heard.
TEST_F(SoundFontRoute, EveryPresetATuneChoosesIsReadBeforeItSounds) {
    // More presets than the 16 channels of a tune: the first 16 share a
    // sample, and each of the last four has one of its own (the font's
    // samples lie an octave apart, so that five is all key 69 plays well).
    constexpr int kPresets = 20;
    SmallSoundFont font;
    font.samples = 5;
    std::vector<uint8_t> programs;
    for (int p = 0; p < kPresets; ++p) {
        const int sample = std::max(0, p - 15);
        font.instruments.push_back({"tone" + std::to_string(p), {{sample}}});
        font.presets.push_back({"p" + std::to_string(p), 0, uint16_t(p), {{p}}});
        programs.push_back(uint8_t(p));
    }
    const auto route = audio::MakeMusicRoute(44100, {Write("many.sf2", font.Bytes())});
    std::string why;
    ASSERT_TRUE(route->Play("many.mid", ProgramsInTurnTune(programs), false, &why)) << why;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!route->IsSounding() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(route->IsSounding()) << "the tune never sounded";
    // The device's thread renders the whole tune, a note every quarter of a
    // second, each an eighth of a beat (62.5 ms) long.
    uint64_t reads = 0;
    std::vector<float> peaks;  // of each 256 frames
    std::thread device([&] {
        const uint64_t before = audio::SoundFontReadsOnThisThread();
        std::vector<float> stereo(2 * 256);
        for (size_t frames = 0; frames < size_t(44100 * 0.25 * kPresets); frames += 256) {
            std::fill(stereo.begin(), stereo.end(), 0.0f);
            route->Render(stereo.data(), 256);
            float loudest = 0;
            for (float v : stereo) {
                loudest = std::max(loudest, std::fabs(v));
            }
            peaks.push_back(loudest);
        }
        reads = audio::SoundFontReadsOnThisThread() - before;
    });
    device.join();
    int heard = 0;
    for (int note = 0; note < kPresets; ++note) {
        const size_t from = size_t(note * 44100 / 4 / 256) + 1;
        heard += *std::max_element(peaks.begin() + ptrdiff_t(from),
                                   peaks.begin() + ptrdiff_t(from + 8)) > 0.01f;
    }
    EXPECT_EQ(reads, 0u) << "reads of a soundfont on the device's thread";
    EXPECT_EQ(heard, kPresets) << "notes heard";
}

// The font stack on its own, asked for one preset twice, each time for keys
// of its own (the route asks for each preset once): it reads the preset
// once, for the keys of both, and both play.
TEST_F(SoundFontRoute, APresetAskedForTwiceIsReadForTheKeysOfBoth) {
    SmallSoundFont font = OneToneFont({});
    font.samples = 2;
    font.instruments = {{"split", {{0, true, 0, 63}, {1, true, 64, 127}}}};
    font.presets = {{"split", 0, 5, {{0}}}};
    const std::string path = Write("split.sf2", font.Bytes());
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    audio::ReadSoundFontsThroughSubsets(synth, settings);
    {
        audio::SoundFontStack stack(synth, {path});
        std::string why;
        ASSERT_TRUE(stack.Open(&why)) << why;
        audio::KeySet low;
        audio::KeySet high;
        low.set(40);
        high.set(90);
        const audio::PresetId split{0, 5};
        ASSERT_TRUE(stack.Load({{split, low}, {split, high}}, &why)) << why;
        fluid_synth_program_change(synth, 0, 5);
        for (int key : {40, 90}) {
            fluid_synth_noteon(synth, 0, key, 100);
            std::vector<float> left(4096);
            std::vector<float> right(4096);
            fluid_synth_write_float(synth, 4096, left.data(), 0, 1, right.data(), 0, 1);
            float loudest = 0;
            for (float v : left) {
                loudest = std::max(loudest, std::fabs(v));
            }
            EXPECT_GT(loudest, 0.001f) << "key " << key;
            fluid_synth_all_sounds_off(synth, -1);
        }
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

// The preset a tune's bank select and program change choose: the bank
// named, on the drum channel the drum bank. Of the font's three presets of
// program 5, only the one expected plays key 69.
TEST_F(SoundFontRoute, TheBankSelectedChoosesThePreset) {
    const struct {
        const char* what;
        uint8_t channel, bank;
        uint16_t expected;
    } cases[] = {
        {"bank 1 is a bank like any other, not the drum kit", 0, 1, 1},
        {"bank 0", 0, 0, 0},
        {"the drum channel plays the drum bank", 9, 0, 128},
    };
    for (const auto& c : cases) {
        SmallSoundFont font = OneToneFont({});
        font.instruments = {{"plays", {{0}}}, {"silent on 69", {{0, true, 0, 10}}}};
        for (uint16_t bank : {0, 1, 128}) {
            font.presets.push_back(
                {"b" + std::to_string(bank), bank, 5, {{bank == c.expected ? 0 : 1}}});
        }
        const auto route = audio::MakeMusicRoute(
            44100, {Write("banks" + std::to_string(c.expected) + ".sf2", font.Bytes())});
        EXPECT_GT(Loudest(*route, BankTune(c.channel, c.bank, 5)), 0.001f) << c.what;
    }
}

// A soundfont that cannot be cut down (here, a zone's modulators run past
// its part, which the synthesiser forgives) is read whole and plays; a font
// that cannot be read at all is passed over for the next. Each says so in
// one line, once, however many tunes follow.
TEST_F(SoundFontRoute, AFontThatCannotBeCutDownIsReadWholeAndSaysSoOnce) {
    auto uncut = OneToneFont({{0, 5}}).Bytes();
    const std::string_view bytes(reinterpret_cast<const char*>(uncut.data()), uncut.size());
    const size_t closingZone = bytes.find("ibag") + 8 + 4;
    uncut[closingZone + 2] = 1;  // its first modulator: past the one closing record
    const std::string whole = Write("uncut.sf2", uncut);
    const std::string garbage = Write("garbage.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    // A sound font by its first words, but nothing more: the synthesiser
    // says why it cannot read it.
    const std::string empty =
        Write("empty.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'});
    const std::string missing = (dir_ / "missing.sf2").string();
    const std::string good = Write("good.sf2", OneToneFont({{0, 5}}).Bytes());
    const struct {
        const char* what;
        std::vector<std::string> fonts;
        std::vector<std::string> lines;
    } cases[] = {
        {"cannot be cut down",
         {whole},
         {"Velmorine: reading the whole sound font: " + whole +
          ": a zone of its preset list lies outside the records it points into"}},
        {"cannot be read, then one that can",
         {garbage, empty, missing, good},
         {"Velmorine: cannot read the sound font \"" + garbage + "\": ",
          "Velmorine: cannot read the sound font \"" + empty + "\": ",
          "Velmorine: cannot read the sound font \"" + missing + "\": "}},
    };
    for (const auto& c : cases) {
        const auto route = audio::MakeMusicRoute(44100, c.fonts);
        ::testing::internal::CaptureStderr();
        EXPECT_GT(Loudest(*route, MidiBytes(5, {69}, 4)), 0.001f) << c.what;
        EXPECT_GT(Loudest(*route, MidiBytes(5, {72}, 4)), 0.001f) << c.what << ", a second tune";
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(said), c.lines.size()) << c.what << ":\n" << said;
        for (const std::string& line : c.lines) {
            EXPECT_NE(said.find(line), std::string::npos) << c.what << ":\n" << said;
        }
    }
}

// When no font of the list can be read, the music is off with one line for
// each font and one for the music.
TEST_F(SoundFontRoute, WithoutAReadableFontTheMusicIsOff) {
    const std::string garbage = Write("garbage.sf2", {'n', 'o', 'p', 'e'});
    const auto route = audio::MakeMusicRoute(44100, {garbage});
    ::testing::internal::CaptureStderr();
    // The loader finds out; until then each tune is taken.
    std::string why;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (route->Play("tune.mid", MidiBytes(5, {69}, 4), false, &why) &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(route->IsSounding());
    EXPECT_NE(why.find("sound font"), std::string::npos) << why;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 2u) << said;
    EXPECT_NE(said.find("Velmorine: cannot read the sound font \"" + garbage + "\": "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Velmorine: no music: its sound font cannot be read"), std::string::npos)
        << said;
}

// A key range past the last key is a font's fault, not the program's: the
// zone plays up to the last key, and the user is told once.
TEST_F(SoundFontRoute, AKeyRangePastTheLastKeyIsReadUpToIt) {
    SmallSoundFont font = OneToneFont({});
    font.instruments = {{"wide", {{0, true, 60, 200}, {0, true, 200, 255}}}};
    font.presets = {{"wide", 0, 5, {{0, true, 0, 255}}}};
    const std::string path = Write("wide.sf2", font.Bytes());
    const auto route = audio::MakeMusicRoute(44100, {path});
    ::testing::internal::CaptureStderr();
    EXPECT_GT(Loudest(*route, MidiBytes(5, {69, 127}, 4)), 0.001f);
    EXPECT_GT(Loudest(*route, MidiBytes(5, {100}, 4)), 0.001f) << "a second tune";
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Velmorine: sound font \"" + path +
                        "\": a key range reaches past key 127 and is read up to it\n");
}

// The synthesiser's errors reach standard error as one line each, its
// chatter does not, and while a caller keeps them they are its alone.
TEST(SynthesiserMessages, ErrorsComeThroughAndChatterDoesNot) {
    audio::RouteSynthesiserMessages();
    ::testing::internal::CaptureStderr();
    fluid_log(FLUID_ERR, "an error");
    fluid_log(FLUID_PANIC, "a panic");
    for (int chatter : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_log(chatter, "chatter");
    }
    {
        const audio::SynthesiserErrors errors;
        fluid_log(FLUID_ERR, "kept");
        fluid_log(FLUID_ERR, "kept too");
        EXPECT_EQ(errors.First("none"), "kept");
    }
    {
        // Kept by the innermost; once it ends, by the one around it again.
        const audio::SynthesiserErrors outer;
        {
            const audio::SynthesiserErrors inner;
            fluid_log(FLUID_ERR, "inner");
            EXPECT_EQ(inner.First("none"), "inner");
        }
        EXPECT_EQ(outer.First("none"), "none");
        fluid_log(FLUID_ERR, "outer");
        EXPECT_EQ(outer.First("none"), "outer");
    }
    const audio::SynthesiserErrors none;
    EXPECT_EQ(none.First("none"), "none");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Velmorine: the synthesiser: an error\nVelmorine: the synthesiser: a panic\n");
}

}  // namespace
}  // namespace velmorine::testing
