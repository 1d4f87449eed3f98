// The settings file on Windows, where the system's private-profile reader
// reads it through its wide-character form. Every text of the settings
// tables and every file of the settings fuzz corpus is read both ways:
// through the system's reader from a file, and by the game's own INI text
// reader (the one of the Linux build); both must give the same value for
// every key. The file is found in a working directory of any name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/IniFile.h"
#include "app/SettingsReader.h"
#include "platform/Platform.h"
#include "tests/foundation/SettingKeys.h"
#include "tests/foundation/SettingsCases.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

// The game's keys, and "k", the key of the settings cases.
std::vector<std::string> KeysRead() {
    std::vector<std::string> keys(SettingKeys.begin(), SettingKeys.end());
    keys.push_back("k");
    return keys;
}

struct Text {
    std::string what;
    std::string text;
};

std::vector<Text> AllTexts() {
    std::vector<Text> texts;
    for (const LookupCase& c : LookupCases) {
        texts.push_back({std::string("lookup: ") + c.what, c.text});
    }
    for (const SettingCase& c : SettingCases) {
        texts.push_back({"setting: " + c.line, "[main]\n" + c.line + "\n"});
    }
    for (const auto& file : std::filesystem::directory_iterator(SETTINGS_CORPUS_DIR)) {
        texts.push_back(
            {"corpus: " + file.path().filename().string(), ReadFile(file.path().string())});
    }
    return texts;
}

TEST(WindowsSettings, TheSystemReaderAndOursGiveTheSameValues) {
    TempDir dir;
    std::vector<Text> texts = AllTexts();
    const std::vector<std::string> keys = KeysRead();
    ASSERT_GT(texts.size(), std::size(LookupCases) + std::size(SettingCases)) << "corpus read";
    for (const Text& t : texts) {
        std::string path = dir / "setup.ini";
        WriteFile(path, t.text);
        IniFile system(path);
        IniFile ours = IniFile::FromText(t.text);
        for (const char* section : {"main", "MAIN", "other"}) {
            for (const std::string& key : keys) {
                EXPECT_EQ(system.ReadString(section, key, "<none>"),
                          ours.ReadString(section, key, "<none>"))
                    << t.what << ": [" << section << "] " << key;
            }
        }
    }
}

TEST(WindowsSettings, NumbersAndSwitchesReadFromAFile) {
    TempDir dir;
    for (const SettingCase& c : SettingCases) {
        WriteFile(dir / "setup.ini", "[main]\n" + c.line + "\n");
        IniFile ini(dir / "setup.ini");
        EXPECT_EQ(ini.ReadInteger("main", "k", 300), c.integer) << c.line;
        EXPECT_EQ(ini.ReadBool("main", "k", true), c.flag) << c.line;
    }
}

TEST(WindowsSettings, AMissingFileAFolderOrNoNameGiveTheDefaults) {
    TempDir dir;
    EXPECT_EQ(IniFile(dir / "absent.ini").ReadInteger("main", "speed", 300), 300);
    EXPECT_EQ(IniFile(dir.path()).ReadInteger("main", "speed", 300), 300) << "a folder";
    EXPECT_EQ(IniFile("").ReadInteger("main", "speed", 300), 300);
}

TEST(WindowsSettings, ValuesAreCutTo2047Characters) {
    TempDir dir;
    WriteFile(dir / "setup.ini", "[main]\nspeed=" + std::string(3000, '7') + "\nsound=0\n");
    IniFile ini(dir / "setup.ini");
    EXPECT_EQ(ini.ReadString("main", "speed", ""), std::string(2047, '7'));
    EXPECT_EQ(ini.ReadInteger("main", "sound", 1), 0);
}

// A folder named with letters of several scripts and spaces: no 8-bit code
// page of the system holds all of them.
const char8_t* const FolderOfAnyName = u8"Небо Café 天空 游戏";

// The working directory for the lifetime of the object, set and restored by
// the paths' wide forms.
class WideWorkingDirectory {
  public:
    explicit WideWorkingDirectory(const std::filesystem::path& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WideWorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

  private:
    std::filesystem::path previous_;
};

TEST(WindowsSettings, SetupIniIsReadFromAWorkingDirectoryOfAnyName) {
    TempDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / FolderOfAnyName;
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "setup.ini") << "[main]\nspeed=7\nCacoScore=-12\n";
    WideWorkingDirectory inFolder(folder);

    const std::u8string expected = std::filesystem::current_path().u8string();
    EXPECT_EQ(platform::CurrentDirectory(), std::string(expected.begin(), expected.end()))
        << "the working directory as UTF-8 text";
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_EQ(Settings.speed, 7);
    EXPECT_EQ(Settings.CacoScore, -12);
}

}  // namespace
