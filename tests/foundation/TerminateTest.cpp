// Terminating processes by executable name, on Linux and on Windows,
// against processes that the test starts itself under names of its own:
// copies of the game, which have the engine library loaded, and strangers
// that only carry the name. No other process is ever signalled: every name
// is unique to this test run.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProgramEnd.h"
#include "tests/foundation/TerminateFixture.h"

namespace {

struct MatchCase {
    const char* executableText;
    const char* name;
    bool matches;
};

const MatchCase MatchCases[] = {
    {"Launcher.exe", "Launcher.exe", true},
    {"LAUNCHER.EXE", "Launcher.exe", true},
    {"launcher.exe", "LAUNCHER.EXE", true},
    {"C:\\Games\\LAUNCHER.EXE", "Launcher.exe", true},
    {"C:LAUNCHER.EXE", "Launcher.exe", true},
    {"\\\\server\\share\\Launcher.exe", "launcher.exe", true},
    // only a backslash or a colon ends the path part, on every system
    {"/opt/gallery/Launcher.exe", "Launcher.exe", false},
    {"/opt/gallery/Launcher.exe", "/OPT/GALLERY/LAUNCHER.EXE", true},
    {"ksoftirqd/0", "0", false},
    {"C:\\Games\\Launcher.exe", "c:\\games\\launcher.exe", true},
    {"C:\\Games\\Launcher.exe", "D:\\Games\\Launcher.exe", false},
    {"C:\\Games\\Launcher.exe", "Games\\Launcher.exe", false},
    {"Launcher.exe", "C:\\Games\\Launcher.exe", false},
    {"Launcher.exe.bak", "Launcher.exe", false},
    {"MyLauncher.exe", "Launcher.exe", false},
    {"Launcher.ex", "Launcher.exe", false},
    {"Launcher.exe", "", false},
    {"C:\\Games\\", "", true},
    // only a to z fold: Cyrillic letters (UTF-8 and code page 1251) match
    // only in the same case
    {"\xD1\x81\xD0\xBE\xD0\xBD.exe", "\xD1\x81\xD0\xBE\xD0\xBD.EXE", true},
    {"\xD1\x81\xD0\xBE\xD0\xBD.exe", "\xD0\xA1\xD0\x9E\xD0\x9D.exe", false},
    {"\xF1\xEE\xED.exe", "\xF1\xEE\xED.EXE", true},
    {"\xF1\xEE\xED.exe", "\xD1\xCE\xCD.exe", false},
    {"\xE0.exe", "\xC0.exe", false},
};

TEST(TerminateProcessesByName, MatchesTheFileNamePartOrTheWholeText) {
    for (const MatchCase& c : MatchCases) {
        EXPECT_EQ(ExecutableTextMatches(c.executableText, c.name), c.matches)
            << "\"" << c.executableText << "\" against \"" << c.name << "\"";
    }
}

TEST_F(TerminateTest, ABareNameEndsTheProcessAndReportsTrue) {
    std::string name = UniqueName("b");
    WaitingProcess process(Folder(), name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(process.WasKilled());
}

TEST_F(TerminateTest, AFullPathDoesNotMatchTheListedFileName) {
    std::string name = UniqueName("p");
    std::string folder = Folder();
    WaitingProcess process(folder, name);
    EXPECT_FALSE(TerminateProcessesByName((folder + "/" + name).c_str()));
    EXPECT_TRUE(process.Running());
}

TEST_F(TerminateTest, AsciiLettersMatchInEitherCase) {
    std::string name = UniqueName("Case");
    WaitingProcess process(Folder(), name);
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(TerminateProcessesByName(upper.c_str()));
    EXPECT_TRUE(process.WasKilled());
}

TEST_F(TerminateTest, EveryMatchingProcessEnds) {
    std::string name = UniqueName("m");
    WaitingProcess first(Folder(), name);
    WaitingProcess second(Folder(), name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.WasKilled());
    EXPECT_TRUE(second.WasKilled());
}

TEST_F(TerminateTest, NoMatchReportsFalse) {
    std::string name = UniqueName("n");
    WaitingProcess other(Folder(), "x" + name);
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(other.Running());
}

// Processes of one name, in the order in which they are listed: only those
// with the engine library loaded are copies of the game. The others go on
// and save their work, and a stranger after the last copy leaves the
// outcome of that copy's termination as it was.
TEST_F(TerminateTest, OnlyCopiesOfTheGameEndAmongProcessesOfTheName) {
    struct Case {
        const char* library;  // loaded from the process's folder; empty: none
        bool copy;
    };
    const Case cases[] = {
        {"", false},
        {"Velmorine.dll", true},
        {"VELMORINE.DLL", true},
        {"Velmorine.dll.bak", false},
        {"Velmorine.dll" TEST_LIBRARY_SUFFIX, false},
        {"Velmorine.dll/engine" TEST_LIBRARY_SUFFIX, false},
        {"OldVelmorine.dll", false},
        {"", false},
    };
    std::string name = UniqueName("s");
    std::vector<std::unique_ptr<WaitingProcess>> processes;
    for (const Case& c : cases) {
        processes.push_back(
            std::make_unique<WaitingProcess>(Folder(), name, WaitingProcess::Options{c.library}));
    }
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("library \"") + cases[i].library + "\"");
        if (cases[i].copy) {
            EXPECT_TRUE(processes[i]->WasKilled());
        } else {
            EXPECT_TRUE(processes[i]->FinishesItsWork());
        }
    }
}

TEST_F(TerminateTest, StrangersAloneAreNoMatch) {
    std::string name = UniqueName("a");
    WaitingProcess first(Folder(), name, {});
    WaitingProcess second(Folder(), name, {});
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.FinishesItsWork());
    EXPECT_TRUE(second.FinishesItsWork());
}

}  // namespace
