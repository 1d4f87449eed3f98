// Terminating processes by executable name on Windows, against copies of a
// waiting program that the test starts under names of its own. The process
// list shows the bare executable names of the processes of this session.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Velmorine_header.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

// A name no other process has.
std::string UniqueName(const std::string& tag) {
    static int counter = 0;
    return "gt" + std::to_string(GetCurrentProcessId()) + tag + std::to_string(counter++) + ".exe";
}

class WindowsTerminateTest : public ::testing::Test {
  protected:
    std::string Place(const std::string& relative) {
        std::string path = dir / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CopyFile(SLEEPER_PATH, path);
        return path;
    }
    TempDir dir;
};

TEST_F(WindowsTerminateTest, ABareNameEndsTheProcessAndReportsTrue) {
    std::string name = UniqueName("b");
    StartedProcess process(Place(name));
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(process.Ended());
}

TEST_F(WindowsTerminateTest, AFullPathDoesNotMatchTheListedName) {
    std::string name = UniqueName("p");
    std::string path = Place(name);
    StartedProcess process(path);
    EXPECT_FALSE(TerminateProcessesByName(path.c_str()));
    EXPECT_TRUE(process.Running());
}

TEST_F(WindowsTerminateTest, AsciiLettersMatchInEitherCase) {
    std::string name = UniqueName("case");
    StartedProcess process(Place(name));
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    EXPECT_TRUE(TerminateProcessesByName(upper.c_str()));
    EXPECT_TRUE(process.Ended());
}

TEST_F(WindowsTerminateTest, EveryMatchingProcessEnds) {
    std::string name = UniqueName("m");
    StartedProcess first(Place("a/" + name));
    StartedProcess second(Place("b/" + name));
    EXPECT_TRUE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(first.Ended());
    EXPECT_TRUE(second.Ended());
}

TEST_F(WindowsTerminateTest, NoMatchReportsFalseAndEndsNothing) {
    std::string name = UniqueName("n");
    StartedProcess other(Place("x" + name));
    EXPECT_FALSE(TerminateProcessesByName(name.c_str()));
    EXPECT_TRUE(other.Running());
}

}  // namespace
