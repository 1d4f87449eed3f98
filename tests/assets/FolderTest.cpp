// The data folder holds exactly the files the game asks for, spelled with
// the same letter case (the file system is case-sensitive), and setup.ini
// lies beside it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FileReading.h"
#include "tests/foundation/SettingKeys.h"

namespace assets_test {
namespace {

// Takes the names directly in dir and does not descend, so the sound folder inside data is left
// out of the list for data. A missing folder makes directory_iterator throw, which fails the test.
// The set makes the comparison independent of the order in which the file system lists entries.
std::set<std::string> FilesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

TEST(DataFolder, HoldsExactlyTheFilesTheGameLoads) {
    const std::set<std::string> pictures = {
        "sky3.bmp",   "sky4.bmp",     "krest.bmp",      "c.bmp",       "sh1.bmp",
        "shoot.bmp",  "skull.bmp",    "skullAtack.bmp", "head.bmp",    "CacoAtack.bmp",
        "bullet.bmp", "GameOver.bmp", "CacoDie.bmp",    "LostDie.bmp", "FireDie.bmp",
        "Fire.bmp",   "font.dft"};
    const std::set<std::string> sounds = {"fire.wav",     "reload.wav",   "ranenie.wav",
                                          "CACODIE.wav",  "FireDie.wav",  "SKULLATACK.wav",
                                          "CACOATAC.wav", "GAMEOVER.wav", "music.mid"};
    // Set equality fails on an extra file as well as on a missing one, and names that differ only
    // in letter case count as different.
    EXPECT_EQ(FilesIn(GameDir() / "data"), pictures);
    EXPECT_EQ(FilesIn(GameDir() / "data" / "sound"), sounds);
}

TEST(DataFolder, ShipsTheSettingsFileWithAllKeysCommented) {
    const std::vector<uint8_t> bytes = ReadAll(GameDir() / "setup.ini");
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_NE(text.find("[main]"), std::string::npos);
    for (std::string_view key : SettingKeys) {
        const std::string line = std::string("\n").append(key).append("=");
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << key;
        // the value is a plain decimal number, and a comment comes before it
        size_t v = at + line.size();
        EXPECT_TRUE(v < text.size() && std::isdigit(static_cast<unsigned char>(text[v]))) << key;
        const size_t lineStart = text.rfind('\n', at - 1);
        EXPECT_EQ(text.at(lineStart + 1), ';') << "no comment above " << key;
    }
}

}  // namespace
}  // namespace assets_test
