#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "velmorine/audio/AudioEnvironment.h"
#include "velmorine/audio/HandleTable.h"
#include "velmorine/audio/SoundPath.h"

namespace velmorine::audio {
namespace {

TEST(HandleTable, EveryAddIsANewNonZeroHandle) {
    HandleTable<int> table;
    int first = 1;
    const uint32_t a = table.Add(&first);
    const uint32_t b = table.Add(&first);  // the same item again
    const uint32_t silent = table.Add(nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, silent);
    EXPECT_EQ(table.Find(a), &first);
    EXPECT_EQ(table.Find(b), &first);
    EXPECT_EQ(table.Find(silent), nullptr);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(silent + 1), nullptr);
    EXPECT_EQ(table.Find(0xFFFFFFFF), nullptr);

    EXPECT_EQ(table.TakeAll(), (std::vector<int*>{&first, &first, nullptr}));
    EXPECT_EQ(table.Find(a), nullptr);
    EXPECT_EQ(table.Add(nullptr), 1u);
}

TEST(SoundPath, EitherSeparatorBecomesTheNativeOne) {
    EXPECT_EQ(NativePath("data\\sound\\fire.wav"), "data/sound/fire.wav");
    EXPECT_EQ(NativePath("data/sound\\CACODIE.wav"), "data/sound/CACODIE.wav");
    EXPECT_EQ(NativePath("\\\\x"), "//x");
    EXPECT_EQ(NativePath("music.mid"), "music.mid");
    EXPECT_EQ(NativePath(""), "");
}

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
    const auto only = [](std::vector<std::string> present) {
        return [present](const std::string& path) {
            return std::find(present.begin(), present.end(), path) != present.end();
        };
    };
    EXPECT_EQ(ChooseSoundFonts(Env({}), only({fluid, fallback})), fluid);
    EXPECT_EQ(ChooseSoundFonts(Env({}), only({fallback})), fallback);
    EXPECT_EQ(ChooseSoundFonts(Env({}), only({})), std::nullopt);
    EXPECT_EQ(ChooseSoundFonts(Env({{"SDL_SOUNDFONTS", "/my.sf2"}}), only({fluid})), std::nullopt);
    EXPECT_EQ(ChooseSoundFonts(Env({{"SDL_SOUNDFONTS", ""}}), only({fluid})), fluid);
}

}  // namespace
}  // namespace velmorine::audio
