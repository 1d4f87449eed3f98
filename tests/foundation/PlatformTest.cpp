// The platform layer as the game uses it, on Linux (the game's own
// implementation of the calls) and on Windows (the system's functions).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Platform.h"
#include "tests/foundation/TestSystem.h"

namespace {

// Runs the platform calls against real files, the clock, the process list and a loadable library.
// Tests that need files make them in a temporary folder, and those that depend on the working
// directory enter it through a scoped object declared after the folder, so that object is
// destroyed first. No test relies on state left by another.
TEST(Platform, FileExistsIsTrueForFilesOnly) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    std::filesystem::create_directory(dir / "folder");
    EXPECT_TRUE(platform::FileExists((dir / "file").c_str()));
    EXPECT_FALSE(platform::FileExists((dir / "folder").c_str()));
    EXPECT_FALSE(platform::FileExists((dir / "absent").c_str()));
    EXPECT_FALSE(platform::FileExists(""));
}

TEST(Platform, CurrentDirectoryIsTheWorkingDirectory) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    // Canonical form resolves symbolic links in the temporary path, which would otherwise make two
    // spellings of one folder compare unequal.
    EXPECT_EQ(std::filesystem::path(platform::CurrentDirectory()),
              std::filesystem::canonical(dir.path()));
}

TEST(Platform, TheCounterRunsForward) {
    uint64_t first = platform::HighResolutionCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    uint64_t second = platform::HighResolutionCount();
    EXPECT_GT(second, first);
    // Multiplying before dividing keeps the milliseconds: at 1000000000 counts a second, 2000000
    // counts give 2, while dividing first would give 0.
    EXPECT_GE((second - first) * 1000 / platform::HighResolutionFrequency(), 1u);
}

TEST(Platform, ASnapshotListsThisProcessByItsFileName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry;
    // Process32First needs the structure's size filled in beforehand and fails without it.
    entry.dwSize = sizeof entry;
    std::string ownFile;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        // Matching by process id keeps another process with the same file name from satisfying the
        // test.
        if (entry.th32ProcessID == static_cast<DWORD>(OwnProcessId())) {
            ownFile = entry.szExeFile;
        }
    }
    EXPECT_FALSE(Process32Next(snapshot, &entry)) << "the walk stays at its end";
    EXPECT_TRUE(CloseHandle(snapshot));
    EXPECT_EQ(ownFile, OwnProgramFileName()) << "the bare executable name";
}

TEST(Platform, LibrariesLoadByPathAndBareNameFromTheWorkingDirectory) {
    TempDir dir;
    CopyFile(StandInEngine("complete"), dir / "bare-name-engine.dll");
    EXPECT_EQ(LoadLibraryA("bare-name-engine.dll"), nullptr) << "not in the working directory";
    WorkingDirectory inDir(dir.path());
    HMODULE byName = LoadLibraryA("bare-name-engine.dll");
    ASSERT_NE(byName, nullptr);
    HMODULE byPath = LoadLibraryA((dir / "bare-name-engine.dll").c_str());
    EXPECT_EQ(byPath, byName) << "the same file is the same module";
    EXPECT_NE(GetProcAddress(byName, "StartEngine"), nullptr);
    EXPECT_EQ(GetProcAddress(byName, "startengine"), nullptr) << "names keep their case";
    // Two successful loads gave one module two references, so each needs its own release.
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_TRUE(FreeLibrary(byName));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(LoadLibraryA(""), nullptr);
}

}  // namespace
