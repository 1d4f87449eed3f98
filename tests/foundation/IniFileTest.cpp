#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "app/IniFile.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/foundation/SettingsCases.h"

namespace {

TEST(IniFile, FindsKeysWithPrivateProfileConventions) {
    for (const LookupCase& c : LookupCases) {
        IniFile ini = IniFile::FromText(c.text);
        EXPECT_EQ(ini.ReadString("main", "speed", "<none>"), c.expected) << c.what;
    }
}

TEST(IniFile, CutsValuesTo2047Characters) {
    std::string longValue(3000, '7');
    IniFile ini = IniFile::FromText("[main]\nspeed=" + longValue + "\nsound=0\n");
    EXPECT_EQ(ini.ReadString("main", "speed", ""), std::string(2047, '7'));
    EXPECT_EQ(ini.ReadInteger("main", "speed", 300), 300);
    EXPECT_EQ(ini.ReadInteger("main", "sound", 1), 0) << "the line after a long one is read";

    // Within the cap, leading zeros do not stop a number; one more zero
    // pushes the last digit out of the value.
    std::string zeros(2046, '0');
    IniFile padded = IniFile::FromText("[main]\na=" + zeros + "9\nb=0" + zeros + "9\n");
    EXPECT_EQ(padded.ReadInteger("main", "a", 300), 9);
    EXPECT_EQ(padded.ReadInteger("main", "b", 300), 0);
}

TEST(IniFile, ReadsAFileAndTreatsAMissingOneAsEmpty) {
    TempDir dir;
    WriteFile(dir / "setup.ini", "[main]\nspeed=12\n");
    EXPECT_EQ(IniFile(dir / "setup.ini").ReadInteger("main", "speed", 300), 12);
    // As a text editor may save it: a byte-order mark first, lines ending in CR LF.
    WriteFile(dir / "marked.ini", "\xEF\xBB\xBF[main]\r\nspeed=12\r\n");
    EXPECT_EQ(IniFile(dir / "marked.ini").ReadInteger("main", "speed", 300), 12)
        << "a byte-order mark";
    EXPECT_EQ(IniFile(dir / "absent.ini").ReadInteger("main", "speed", 300), 300);
    EXPECT_EQ(IniFile(dir.path()).ReadInteger("main", "speed", 300), 300) << "a directory";
    EXPECT_EQ(IniFile("").ReadInteger("main", "speed", 300), 300);
}

TEST(IniFile, HugeAndBinaryFilesAreReadWithinBounds) {
    TempDir dir;
    std::mt19937 random(7);
    std::string binary(1 << 16, '\0');
    for (char& c : binary) {
        c = static_cast<char>(random());
    }
    // 10 MB of filler lines, then binary bytes, then the section.
    std::string text;
    text.reserve(11 << 20);
    while (text.size() < (10u << 20)) {
        text += "filler" + std::to_string(text.size()) + "=" + std::string(100, 'z') + "\n";
    }
    text += "\n" + binary + "\n[main]\nspeed=33\n";
    WriteFile(dir / "huge.ini", text);

    auto started = std::chrono::steady_clock::now();
    IniFile ini(dir / "huge.ini");
    EXPECT_EQ(ini.ReadInteger("main", "speed", 300), 33);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(ini.ReadInteger("main", "absent", 300), 300);
    }
    // Not a speed target: only a guard against a reader that never ends.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));

    // Past the read limit nothing counts.
    std::string beyond(IniFile::ReadLimit, '\n');
    beyond += "[main]\nspeed=44\n";
    WriteFile(dir / "beyond.ini", beyond);
    EXPECT_EQ(IniFile(dir / "beyond.ini").ReadInteger("main", "speed", 300), 300);
}

}  // namespace
