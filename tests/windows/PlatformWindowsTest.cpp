// The platform layer on Windows: what only the system's own functions show.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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

// Stands in for CreateToolhelp32Snapshot: fails with the errors it is given,
// one a call, then asks the system.
struct RefusingSnapshots {
    static inline std::vector<DWORD> errors;
    static inline int calls = 0;
    static HANDLE WINAPI Call(DWORD flags, DWORD processId) {
        if (calls++ < static_cast<int>(errors.size())) {
            SetLastError(errors[static_cast<size_t>(calls - 1)]);
            return INVALID_HANDLE_VALUE;
        }
        return CreateToolhelp32Snapshot(flags, processId);
    }
};

// Windows refuses a module snapshot for a moment while the process's module
// list changes (ERROR_BAD_LENGTH, as a program still loading its libraries
// makes it): that refusal is asked again, any other is final.
TEST(WindowsPlatform, AModuleSnapshotRefusedForAMomentIsAskedAgain) {
    const struct {
        const char* what;
        std::vector<DWORD> errors;
        bool taken;
        int calls;
    } cases[] = {
        {"refused once while the modules change", {ERROR_BAD_LENGTH}, true, 2},
        {"refused a few times", {ERROR_BAD_LENGTH, ERROR_BAD_LENGTH, ERROR_BAD_LENGTH}, true, 4},
        {"refused for good", std::vector<DWORD>(10, ERROR_BAD_LENGTH), false, 10},
        {"the process may not be read", {ERROR_ACCESS_DENIED}, false, 1},
        {"the process has ended", {ERROR_INVALID_PARAMETER}, false, 1},
    };
    for (const auto& c : cases) {
        RefusingSnapshots::errors = c.errors;
        RefusingSnapshots::calls = 0;
        HANDLE snapshot =
            platform::SnapshotModulesOf(GetCurrentProcessId(), RefusingSnapshots::Call);
        EXPECT_EQ(snapshot != INVALID_HANDLE_VALUE, c.taken) << c.what;
        EXPECT_EQ(RefusingSnapshots::calls, c.calls) << c.what;
        if (snapshot != INVALID_HANDLE_VALUE) {
            MODULEENTRY32 module;
            module.dwSize = sizeof(module);
            EXPECT_TRUE(Module32First(snapshot, &module)) << c.what << ": the program's own module";
            CloseHandle(snapshot);
        }
    }
}

TEST(WindowsPlatform, PathsUseBackslashes) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    std::string current = platform::CurrentDirectory();
    EXPECT_NE(current.find('\\'), std::string::npos) << current;
    EXPECT_EQ(platform::PathSeparator, '\\');
}

}  // namespace
