// The platform layer on Windows: the system's own functions, as the game
// uses them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

TEST(WindowsPlatform, AMessageIsOneLineOnStandardErrorBesideTheBox) {
    StderrCapture errors;
    auto started = std::chrono::steady_clock::now();
    // The text comes before the caption in the call, but the line on standard error puts the
    // caption first.
    platform::ShowMessageBox("Corrupted Velmorine DLL!", "Velmorine header", MB_OK | MB_ICONERROR);
    EXPECT_EQ(errors.Text(), "Velmorine header: Corrupted Velmorine DLL!\n");
    // Without a desktop the box cannot wait for anyone.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(WindowsPlatform, TheProcessListTakesOnlyRecordsOfTheirOwnSize) {
    EXPECT_EQ(sizeof(PROCESSENTRY32), 304u) << "the 64-bit layout";
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry;
    // Process32First checks dwSize before it fills the record, so it must be set before the first
    // call.
    entry.dwSize = sizeof entry;
    std::string ownFile;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        ++count;
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            ownFile = entry.szExeFile;
        }
    }
    // The same variable takes a second snapshot below, so the first handle is closed while it is
    // still known.
    CloseHandle(snapshot);
    EXPECT_GE(count, 1);
    EXPECT_EQ(ownFile, "windows_foundation_tests.exe") << "the bare executable name";

    // The size of the 32-bit record is refused.
    snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // With 4-byte pointers the heap field is 4 bytes and needs no 4 bytes of padding before it, so
    // the record is 304 - 8 = 296 bytes.
    entry.dwSize = 296;
    // Cleared first, so that the code checked below can only come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    CloseHandle(snapshot);
}

TEST(WindowsPlatform, FilesDirectoriesAndTheWorkingDirectory) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    std::filesystem::create_directory(dir / "folder");
    EXPECT_TRUE(platform::FileExists((dir / "file").c_str()));
    EXPECT_FALSE(platform::FileExists((dir / "folder").c_str()));
    EXPECT_FALSE(platform::FileExists((dir / "absent").c_str()));
    EXPECT_FALSE(platform::FileExists(""));
    // Declared after dir and so destroyed before it: Windows does not remove a folder that is a
    // process's current directory.
    WorkingDirectory inDir(dir.path());
    std::string current = platform::CurrentDirectory();
    // Compared as paths, so the kind of separator does not matter; canonical resolves links in the
    // temporary folder's own name.
    EXPECT_EQ(std::filesystem::path(current), std::filesystem::canonical(dir.path()));
    EXPECT_NE(current.find('\\'), std::string::npos) << current;
    EXPECT_EQ(platform::PathSeparator, '\\');
}

TEST(WindowsPlatform, TheCounterRunsForward) {
    uint64_t first = platform::HighResolutionCount();
    Sleep(2);
    uint64_t second = platform::HighResolutionCount();
    EXPECT_GT(second, first);
    // Ticks become milliseconds by multiplying first: 20000 ticks at 10000000 a second give 2,
    // while dividing first would give 0. One is enough, as a sleep can end slightly early.
    EXPECT_GE((second - first) * 1000 / platform::HighResolutionFrequency(), 1u);
}

TEST(WindowsPlatform, LibrariesLoadByBareNameFromTheWorkingDirectory) {
    TempDir dir;
    CopyFile(TestEnginePath("complete.dll"), dir / "bare-name-engine.dll");
    // Tried before the working directory changes, so the later success can come only from that
    // change.
    EXPECT_EQ(LoadLibraryA("bare-name-engine.dll"), nullptr) << "not in the working directory";
    WorkingDirectory inDir(dir.path());
    HMODULE byName = LoadLibraryA("bare-name-engine.dll");
    ASSERT_NE(byName, nullptr);
    HMODULE byPath = LoadLibraryA((dir / "bare-name-engine.dll").c_str());
    EXPECT_EQ(byPath, byName) << "the same file is the same module";
    EXPECT_NE(GetProcAddress(byName, "StartEngine"), nullptr);
    EXPECT_EQ(GetProcAddress(byName, "startengine"), nullptr) << "names keep their case";
    // Both loads returned the same module and each raised its reference count, so it takes two
    // releases to unload it and free the file for deletion.
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_TRUE(FreeLibrary(byName));
}

}  // namespace
