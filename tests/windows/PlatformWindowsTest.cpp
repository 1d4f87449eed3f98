// The platform layer on Windows: what only the system's own functions show.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/Platform.h"
#include "tests/windows/WindowsTestSupport.h"

namespace {

TEST(WindowsPlatform, AMessageIsOneLineOnStandardErrorBesideTheBox) {
    StderrCapture errors;
    auto started = std::chrono::steady_clock::now();
    platform::ShowMessageBox("Corrupted Velmorine DLL!", "Velmorine header", MB_OK | MB_ICONERROR);
    EXPECT_EQ(errors.Text(), "Velmorine header: Corrupted Velmorine DLL!\n");
    // Without a desktop the box cannot wait for anyone.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// (The process list's own entry, files, the working directory, the counter
// and libraries: tests/foundation/PlatformTest.cpp, built for both systems.)
TEST(WindowsPlatform, TheProcessListTakesOnlyRecordsOfTheirOwnSize) {
    EXPECT_EQ(sizeof(PROCESSENTRY32), 304u) << "the 64-bit layout";
    // The size of the 32-bit record is refused.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry;
    entry.dwSize = 296;
    SetLastError(0);
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    CloseHandle(snapshot);
}

TEST(WindowsPlatform, PathsUseBackslashes) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    std::string current = platform::CurrentDirectory();
    EXPECT_NE(current.find('\\'), std::string::npos) << current;
    EXPECT_EQ(platform::PathSeparator, '\\');
}

}  // namespace
