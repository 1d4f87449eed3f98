#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "app/IniFile.h"
#include "tests/foundation/FoundationTestSupport.h"

namespace {

struct LookupCase {
    const char* what;
    std::string text;
    std::string expected;  // the value of key "speed" in section "main"; "<none>": missing
};

const LookupCase LookupCases[] = {
    {"plain", "[main]\nspeed=5\n", "5"},
    {"section and key in any letter case", "[MAIN]\nSPEED=5\n", "5"},
    {"blanks around names and value", "  [ main ]  \n \t speed \t=\t 5 \t\n", "5"},
    {"blanks inside the value stay", "[main]\nspeed=5 6\n", "5 6"},
    {"carriage returns end lines", "[main]\r\nspeed=5\r\n", "5"},
    {"comment lines", "[main]\n;speed=1\n  ; speed=2\nspeed=5\n", "5"},
    {"a comment after a value belongs to it", "[main]\nspeed=5 ; fast\n", "5 ; fast"},
    {"double quotes removed", "[main]\nspeed=\"5\"\n", "5"},
    {"single quotes removed", "[main]\nspeed='5'\n", "5"},
    {"only one pair of quotes", "[main]\nspeed=\"\"5\"\"\n", "\"5\""},
    {"unmatched quotes stay", "[main]\nspeed=\"5'\n", "\"5'"},
    {"a lone quote stays", "[main]\nspeed=\"\n", "\""},
    {"quoted blanks stay", "[main]\nspeed=\" 5 \"\n", " 5 "},
    {"first key wins", "[main]\nspeed=5\nspeed=6\n", "5"},
    {"first key wins across a repeated section", "[main]\nspeed=5\n[main]\nspeed=6\n", "5"},
    {"a repeated section adds keys", "[main]\n[other]\n[main]\nspeed=6\n", "6"},
    {"other sections ignored", "[other]\nspeed=1\n[main]\nspeed=5\n[more]\nspeed=2\n", "5"},
    {"only in another section", "[other]\nspeed=1\n", "<none>"},
    {"before any section", "speed=1\n[main]\n", "<none>"},
    {"section name must be whole", "[mainx]\nspeed=1\n[xmain]\nspeed=2\n", "<none>"},
    {"key name must be whole", "[main]\nspeeds=1\nspee=2\n", "<none>"},
    {"empty value", "[main]\nspeed=\n", ""},
    {"key without equals sign", "[main]\nspeed\n", ""},
    {"equals signs in the value", "[main]\nspeed==5=\n", "=5="},
    {"text after the section's bracket", "[main] ; tuning\nspeed=5\n", "5"},
    {"no line end at the end", "[main]\nspeed=5", "5"},
    {"a byte-order mark", "\xEF\xBB\xBF[main]\nspeed=5\n", "5"},
    {"a value ends at a zero byte", std::string("[main]\nspeed=5") + '\0' + "6\n", "5"},
    {"empty text", "", "<none>"},
};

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
