#include <gtest/gtest.h>

#include <string>

#include "app/SettingsReader.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "world/Settings.h"

namespace {

// Every field in the order of the keys, as text, so that a whole record is
// compared and printed at once.
std::string Describe(const SettingsRecord& s) {
    std::string text;
#define DESCRIBE_SETTING(key, fallback) \
    text.append(#key).append("=").append(std::to_string(int64_t{s.key})).append(" ");
    GALLERY_SETTINGS(DESCRIBE_SETTING, DESCRIBE_SETTING)
#undef DESCRIBE_SETTING
    return text;
}

const char* const AllDefaults =
    "sound=1 pause=300 CacoTimerSpeed=300 speed=300 ShootSpeed=300 ShootPause=300 "
    "SkullAnimtaionSpeed=300 SkullNewAtackSpeed=300 SkullAtackSpeed=300 CacoNewAtackSpeed=300 "
    "CacoAtackSpeed=300 FireMoveSpeed=300 FireAnimSpeed=300 DethTime=300 DethTimeMove=300 "
    "CacoScore=300 FireScore=300 LostScore=300 CacoTime=300 LostTime=300 Music=1 "
    "GameOverTime=300 ";

// Each key with its own value, the keys in a different order from the one
// they are read in, so that a key read into the wrong field shows.
const char* const EveryKey =
    "[main]\n"
    "GameOverTime=22\nMusic=0\nLostTime=20\nCacoTime=19\nLostScore=18\nFireScore=17\n"
    "CacoScore=16\nDethTimeMove=15\nDethTime=14\nFireAnimSpeed=13\nFireMoveSpeed=12\n"
    "CacoAtackSpeed=11\nCacoNewAtackSpeed=10\nSkullAtackSpeed=9\nSkullNewAtackSpeed=8\n"
    "SkullAnimtaionSpeed=7\nShootPause=6\nShootSpeed=5\nspeed=4\nCacoTimerSpeed=3\npause=2\n"
    "sound=0\n";

const char* const EveryKeyRead =
    "sound=0 pause=2 CacoTimerSpeed=3 speed=4 ShootSpeed=5 ShootPause=6 SkullAnimtaionSpeed=7 "
    "SkullNewAtackSpeed=8 SkullAtackSpeed=9 CacoNewAtackSpeed=10 CacoAtackSpeed=11 "
    "FireMoveSpeed=12 FireAnimSpeed=13 DethTime=14 DethTimeMove=15 CacoScore=16 FireScore=17 "
    "LostScore=18 CacoTime=19 LostTime=20 Music=0 GameOverTime=22 ";

TEST(LoadSettings, ReadsEveryKeyIntoItsField) {
    EXPECT_EQ(Describe(ReadSettings(IniFile::FromText(EveryKey))), EveryKeyRead);
}

TEST(LoadSettings, KeysElsewhereOrMisspeltLeaveTheDefaults) {
    EXPECT_EQ(Describe(ReadSettings(IniFile::FromText(""))), AllDefaults);
    std::string elsewhere = std::string(EveryKey).replace(0, 6, "[other]");
    EXPECT_EQ(Describe(ReadSettings(IniFile::FromText(elsewhere))), AllDefaults);
    // The keys keep their own spelling: the corrected words are other keys.
    IniFile corrected = IniFile::FromText(
        "[main]\nSkullAnimationSpeed=1\nSkullNewAttackSpeed=1\nDeathTime=1\nCacoAttackSpeed=1\n");
    EXPECT_EQ(Describe(ReadSettings(corrected)), AllDefaults);
}

TEST(LoadSettings, ReadsSetupIniOfTheWorkingDirectory) {
    TempDir dir;
    WriteFile(dir / "setup.ini", EveryKey);
    WorkingDirectory inDir(dir.path());
    Settings = SettingsRecord{};
    Settings.speed = -5;
    LoadSettings();
    EXPECT_EQ(Describe(Settings), EveryKeyRead);
}

TEST(LoadSettings, WithoutSetupIniEveryDefaultHolds) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    Settings.speed = -5;
    Settings.sound = false;
    Settings.Music = false;
    LoadSettings();
    EXPECT_EQ(Describe(Settings), AllDefaults);
}

}  // namespace
