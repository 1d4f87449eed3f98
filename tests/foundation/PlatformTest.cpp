#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/foundation/FoundationTestSupport.h"

namespace {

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
    EXPECT_EQ(std::filesystem::path(platform::CurrentDirectory()),
              std::filesystem::canonical(dir.path()));
}

TEST(Platform, TheCounterRunsForward) {
    uint64_t first = platform::HighResolutionCount();
    usleep(2000);
    uint64_t second = platform::HighResolutionCount();
    EXPECT_GT(second, first);
    EXPECT_GE((second - first) * 1000 / platform::HighResolutionFrequency(), 1u);
}

TEST(Platform, ASnapshotListsProcessesInIdOrderWithTheirFileNames) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    std::vector<DWORD> ids;
    std::string ownFile;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        ids.push_back(entry.th32ProcessID);
        if (entry.th32ProcessID == static_cast<DWORD>(getpid())) {
            ownFile = entry.szExeFile;
        }
    }
    EXPECT_FALSE(Process32Next(snapshot, &entry)) << "the walk stays at its end";
    EXPECT_TRUE(CloseHandle(snapshot));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ownFile, std::filesystem::read_symlink("/proc/self/exe").filename().string());

    // A record of the wrong size is refused.
    snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    entry.dwSize = 100;
    EXPECT_FALSE(Process32First(snapshot, &entry));
    CloseHandle(snapshot);
}

TEST(Platform, OpeningAProcessThatIsNotThereFails) {
    // Beyond the largest process identifier the system hands out.
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0x7FFFFFF0u), nullptr);
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0), nullptr);
    EXPECT_FALSE(TerminateProcess(nullptr, 0));
}

TEST(Platform, LibrariesLoadByPathAndBareNameFromTheWorkingDirectory) {
    TempDir dir;
    CopyFile(TestEnginePath("complete.so"), dir / "bare-name-engine.dll");
    EXPECT_EQ(LoadLibraryA("bare-name-engine.dll"), nullptr) << "not in the working directory";
    WorkingDirectory inDir(dir.path());
    HMODULE byName = LoadLibraryA("bare-name-engine.dll");
    ASSERT_NE(byName, nullptr);
    HMODULE byPath = LoadLibraryA((dir / "bare-name-engine.dll").c_str());
    EXPECT_EQ(byPath, byName) << "the same file is the same module";
    EXPECT_NE(GetProcAddress(byName, "StartEngine"), nullptr);
    EXPECT_EQ(GetProcAddress(byName, "startengine"), nullptr) << "names keep their case";
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_TRUE(FreeLibrary(byName));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(LoadLibraryA(""), nullptr);
}

}  // namespace
