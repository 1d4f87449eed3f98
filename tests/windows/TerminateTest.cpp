// Terminating processes by executable name on Windows, against copies of a
// waiting program that the test starts under names of its own: copies of the
// game, which have the engine library loaded, and strangers that only carry
// the name. The process list shows the bare executable names of the
// processes of this session.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Velmorine_header.h"
#include "tests/windows/WaitingProcess.h"

namespace {

// A name no other process has.
std::string UniqueName(const std::string& tag) {
    static int counter = 0;
    return "gt" + std::to_string(GetCurrentProcessId()) + tag + std::to_string(counter++) + ".exe";
}

class WindowsTerminateTest : public ::testing::Test {
  protected:
    // A folder of its own for each process.
    std::string Folder() { return dir / ("p" + std::to_string(folders_++)); }
    TempDir dir;

  private:
    int folders_ = 0;
};

TEST_F(WindowsTerminateTest, ABareNameEndsTheProcessAndReportsTrue) {
    std::string name = UniqueName("b");
    WaitingProcess process(Folder(), name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(process.Ended());
}

TEST_F(WindowsTerminateTest, AFullPathDoesNotMatchTheListedName) {
    std::string name = UniqueName("p");
    std::string folder = Folder();
    WaitingProcess process(folder, name);
    EXPECT_FALSE(TerminateProcessesByName((folder + "/" + name).c_str()));
    EXPECT_TRUE(process.Running());
}

TEST_F(WindowsTerminateTest, AsciiLettersMatchInEitherCase) {
    std::string name = UniqueName("case");
    WaitingProcess process(Folder(), name);
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    EXPECT_TRUE(TerminateProcessesByName(upper.c_str()));
    EXPECT_TRUE(process.Ended());
}

TEST_F(WindowsTerminateTest, EveryMatchingProcessEnds) {
    std::string name = UniqueName("m");
    WaitingProcess first(Folder(), name);
    WaitingProcess second(Folder(), name);
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.Ended());
    EXPECT_TRUE(second.Ended());
}

TEST_F(WindowsTerminateTest, NoMatchReportsFalseAndEndsNothing) {
    std::string name = UniqueName("n");
    WaitingProcess other(Folder(), "x" + name);
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(other.Running());
}

// Processes of one name, in the order in which they are started: only those
// with the engine library among their modules are copies of the game. The
// others go on and save their work, and a stranger after the last copy
// leaves the outcome of that copy's termination as it was.
TEST_F(WindowsTerminateTest, OnlyCopiesOfTheGameEndAmongProcessesOfTheName) {
    struct Case {
        const char* library;  // loaded from the process's folder; empty: none
        bool copy;
    };
    const Case cases[] = {
        {"", false},
        {"Velmorine.dll", true},
        {"VELMORINE.DLL", true},
        {"Velmorine.dll.bak", false},
        {"Velmorine.dll/engine.dll", false},
        {"OldVelmorine.dll", false},
        {"", false},
    };
    std::string name = UniqueName("s");
    std::vector<std::unique_ptr<WaitingProcess>> processes;
    for (const Case& c : cases) {
        processes.push_back(std::make_unique<WaitingProcess>(Folder(), name, c.library));
    }
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("library \"") + cases[i].library + "\"");
        if (cases[i].copy) {
            EXPECT_TRUE(processes[i]->Ended());
        } else {
            EXPECT_TRUE(processes[i]->FinishesItsWork());
        }
    }
}

TEST_F(WindowsTerminateTest, StrangersAloneAreNoMatch) {
    std::string name = UniqueName("a");
    WaitingProcess first(Folder(), name, "");
    WaitingProcess second(Folder(), name, "");
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.FinishesItsWork());
    EXPECT_TRUE(second.FinishesItsWork());
}

}  // namespace
