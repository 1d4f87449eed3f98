/*
 * Checks audio rules on plain values, so the outcome does not hang on the sound setup of the
 * machine. Env stands in for the process environment and a predicate over a fixed list stands in
 * for the file system; both are handed to the choosing functions as callables. Riff and Chunk
 * build byte images whose stated lengths may differ from the bytes present, which TrimChunkLengths
 * then corrects in place. The expected list of music routes depends on the platform the test is
 * built for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "velmorine/audio/AudioEnvironment.h"
#include "velmorine/audio/ChunkLengths.h"
#include "velmorine/audio/MusicRoute.h"
#include "velmorine/core/FileAccess.h"

namespace velmorine::audio {
namespace {

TEST(FileNames, EitherSeparatorBecomesTheNativeOne) {
    EXPECT_EQ(NativePath("data\\sound\\fire.wav"), "data/sound/fire.wav");
    EXPECT_EQ(NativePath("data/sound\\CACODIE.wav"), "data/sound/CACODIE.wav");
    // Separators are replaced one for one, so a doubled one stays doubled.
    EXPECT_EQ(NativePath("\\\\x"), "//x");
    EXPECT_EQ(NativePath("music.mid"), "music.mid");
    EXPECT_EQ(NativePath(""), "");
}

// The returned callable owns the map, so the pointers it gives out last only as long as it does. A
// name that is absent gives nullptr and a name set to nothing gives "", which lets the cases below
// tell unset from empty.
EnvLookup Env(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

TEST(AudioEnvironment, HeadlessUsesTheDummyDriverUnlessOneIsNamed) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<std::string> driver;
    };
    // No value means that no driver is forced. Headless mode needs a value other than "0" or
    // empty, and a driver already named wins over it, but an empty driver name counts as none.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{"VELMORINE_HEADLESS", "1"}}, "dummy"},
        {{{"VELMORINE_HEADLESS", "0"}}, std::nullopt},
        {{{"VELMORINE_HEADLESS", ""}}, std::nullopt},
        {{{"VELMORINE_HEADLESS", "1"}, {"SDL_AUDIODRIVER", "disk"}}, std::nullopt},
        {{{"VELMORINE_HEADLESS", "1"}, {"SDL_AUDIODRIVER", ""}}, "dummy"},
        {{{"SDL_AUDIODRIVER", "alsa"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseAudioDriver(Env(c.env)), c.driver) << ::testing::PrintToString(c.env);
    }
}

TEST(AudioEnvironment, SoundFontFromTheEnvironmentOrTheFirstInstalledOne) {
    const std::string fluid = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    const std::string fallback = "/usr/share/sounds/sf2/default-GM.sf2";
    // The inner lambda copies the list because the parameter is gone once the outer one returns.
    const auto only = [](std::vector<std::string> present) {
        return [present](const std::string& path) {
            return std::find(present.begin(), present.end(), path) != present.end();
        };
    };
    EXPECT_EQ(ChooseSoundFonts(Env({}), only({fluid, fallback})), fluid);
    EXPECT_EQ(ChooseSoundFonts(Env({}), only({fallback})), fallback);
    EXPECT_EQ(ChooseSoundFonts(Env({}), only({})), std::nullopt);
    // A font named by the variable leaves nothing to choose, even with an installed one at hand;
    // an empty variable counts as unset.
    EXPECT_EQ(ChooseSoundFonts(Env({{"SDL_SOUNDFONTS", "/my.sf2"}}), only({fluid})), std::nullopt);
    EXPECT_EQ(ChooseSoundFonts(Env({{"SDL_SOUNDFONTS", ""}}), only({fluid})), fluid);

    using List = std::vector<std::string>;
    EXPECT_EQ(SoundFontList(Env({}), only({fluid, fallback})), List{fluid});
    EXPECT_EQ(SoundFontList(Env({}), only({})), List{});
    // The colons cut this value into four pieces, two of them empty and dropped. The installed
    // font is not added to a list the user gave.
    EXPECT_EQ(SoundFontList(Env({{"SDL_SOUNDFONTS", "/a.sf2::/b.sf2:"}}), only({fluid})),
              (List{"/a.sf2", "/b.sf2"}));
}

// The length is written as given, low byte first, and never computed, so a case can state a false
// one. A true one is 4 for the form type plus 8 and the bytes present for each chunk.
std::vector<uint8_t> Riff(uint32_t riffLength, std::vector<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(riffLength >> (8 * i)));
    }
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    for (const auto& chunk : chunks) {
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// The stated length and the number of filler bytes are independent. A pad byte has to be counted
// in the latter: length 1 with 2 present is a padded odd chunk.
std::vector<uint8_t> Chunk(char tag, uint32_t length, size_t present) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(tag), 'x', 'x', 'x'};
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    }
    out.resize(out.size() + present, 0x55);
    return out;
}

// The routes of the build, each under a name of its own; the player's is
// in every build, and a name the build lacks makes nothing.
TEST(MusicRoutes, EachNameOnceThePlayerEverywhereAndNoOtherName) {
    std::vector<std::string> names;
    for (const MusicRouteEntry& route : MusicRoutes()) {
        EXPECT_EQ(std::count(names.begin(), names.end(), route.name), 0) << route.name;
        names.emplace_back(route.name);
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "player"), 1);
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    EXPECT_EQ(names, std::vector<std::string>{"player"});
#else
    // The comparison covers the order too: the synthesiser comes before the player.
    EXPECT_EQ(names, (std::vector<std::string>{"synthesiser", "player"}));
#endif
    EXPECT_EQ(MakeMusicRoute("no-such-route", MusicRouteSetup{}), nullptr);
}

TEST(ChunkLengths, NoLengthClaimsMoreThanTheFileHas) {
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    // Expected lengths follow from the bytes present. In the cut-short case the first chunk takes
    // 8 + 2 bytes and the second 8 + 3, so the outer length drops from 100 to 4 + 10 + 11 = 25 and
    // the inner one from 50 to 3. The big-endian form gets 4 + 8 + 3 = 15, written high byte
    // first.
    const Case cases[] = {
        {"well formed, odd chunk padded", Riff(4 + 10 + 8, {Chunk('f', 1, 2), Chunk('d', 0, 0)}),
         Riff(4 + 10 + 8, {Chunk('f', 1, 2), Chunk('d', 0, 0)})},
        {"data claims gigabytes", Riff(4 + 8 + 6, {Chunk('d', 0xE4011C1E, 6)}),
         Riff(4 + 8 + 6, {Chunk('d', 6, 6)})},
        {"riff claims too much", Riff(0xFFFFFFFF, {Chunk('d', 2, 2)}),
         Riff(4 + 8 + 2, {Chunk('d', 2, 2)})},
        {"second chunk cut short", Riff(100, {Chunk('f', 2, 2), Chunk('d', 50, 3)}),
         Riff(4 + 10 + 11, {Chunk('f', 2, 2), Chunk('d', 3, 3)})},
        {"not riff",
         {'R', 'I', 'F', 'X', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'},
         {'R', 'I', 'F', 'X', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'}},
        {"bare chunk list",
         {'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2},
         {'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2}},
        {"big-endian form",
         {'F', 'O', 'R', 'M', 0x7F, 0xFF, 0xFF, 0xFF, 'A', 'I', 'F', 'F',
          'S', 'S', 'N', 'D', 0,    0,    0x10, 0,    9,   9,   9},
         {'F', 'O', 'R', 'M', 0, 0, 0, 15, 'A', 'I', 'F', 'F',
          'S', 'S', 'N', 'D', 0, 0, 0, 3,  9,   9,   9}},
        {"too short for a form",
         {'R', 'I', 'F', 'F', 1, 0, 0, 0},
         {'R', 'I', 'F', 'F', 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.in;
        TrimChunkLengths(bytes);
        EXPECT_EQ(bytes, c.out) << c.name;
    }
    // A chunk header that is itself cut off is left alone.
    std::vector<uint8_t> partial = Riff(12, {{'d', 'a', 't', 'a', 0xFF}});
    const std::vector<uint8_t> before = partial;
    TrimChunkLengths(partial);
    // The first 8 bytes are left out of the comparison: the outer length of 12 exceeds the 9 bytes
    // after it, so that field may change.
    EXPECT_EQ(std::vector<uint8_t>(partial.begin() + 8, partial.end()),
              std::vector<uint8_t>(before.begin() + 8, before.end()));
}

}  // namespace
}  // namespace velmorine::audio
