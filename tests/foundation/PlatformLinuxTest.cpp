// The platform layer's calls as Linux implements them for the game: the
// order of the process list, the modules of a process and processes that
// are not there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "tests/foundation/FoundationTestSupport.h"

namespace {

// Equal ids would be neighbours in a sorted list, so finding no equal neighbours means that each
// process is listed once.
TEST(LinuxPlatform, ASnapshotListsProcessesInIdOrder) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry;
    // The size has to be set before the first call, because a record of another size is refused.
    entry.dwSize = sizeof entry;
    std::vector<DWORD> ids;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        ids.push_back(entry.th32ProcessID);
    }
    EXPECT_TRUE(CloseHandle(snapshot));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

    // A record of the wrong size is refused.
    snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    entry.dwSize = 100;
    EXPECT_FALSE(Process32First(snapshot, &entry));
    CloseHandle(snapshot);
}

// The modules of this process, each as its file name and whole path.
std::vector<std::pair<std::string, std::string>> ModulesOf(DWORD processId) {
    // Callers pass 0 or the test's own id, and both must list this process; the check on
    // th32ProcessID in the loop relies on that.
    std::vector<std::pair<std::string, std::string>> modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    MODULEENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
        EXPECT_EQ(entry.th32ProcessID, static_cast<DWORD>(getpid()));
        modules.emplace_back(entry.szModule, entry.szExePath);
    }
    CloseHandle(snapshot);
    return modules;
}

TEST(LinuxPlatform, AModuleSnapshotListsEachMappedFileOnceByItsFileName) {
    TempDir dir;
    const std::string spaced = dir / "Engine With Spaces.dll";
    const std::string removed = dir / "removed.dll";
    CopyFile(TestEnginePath("complete.so"), spaced);
    // A second copy of the file, because dlopen would give the same library again for the same
    // file, and the two cases need a mapping each.
    CopyFile(TestEnginePath("complete.so"), removed);
    void* spacedLibrary = dlopen(spaced.c_str(), RTLD_NOW);
    void* removedLibrary = dlopen(removed.c_str(), RTLD_NOW);
    ASSERT_NE(spacedLibrary, nullptr);
    ASSERT_NE(removedLibrary, nullptr);
    // Linux keeps the mapping of a deleted file but adds " (deleted)" to its path in the process's
    // memory map. The listed name must come without that ending.
    std::filesystem::remove(removed);

    for (DWORD processId : {DWORD{0}, static_cast<DWORD>(getpid())}) {
        SCOPED_TRACE(processId);
        auto modules = ModulesOf(processId);
        // A library is mapped in several pieces, each with a line of its own in the memory map, so
        // a count of 1 shows that they were merged. The blanks in the name show that the path is
        // not cut at the first one.
        EXPECT_EQ(std::count(modules.begin(), modules.end(),
                             std::pair{std::string("Engine With Spaces.dll"), spaced}),
                  1);
        EXPECT_EQ(std::count(modules.begin(), modules.end(),
                             std::pair{std::string("removed.dll"), removed}),
                  1)
            << "a file removed while mapped, without the system's mark";
        // The memory map gives areas such as [heap] and [stack] in brackets, and anonymous memory
        // without a name.
        EXPECT_EQ(std::count_if(modules.begin(), modules.end(),
                                [](const auto& m) { return m.first.empty() || m.first[0] == '['; }),
                  0)
            << "no anonymous memory or areas of the kernel";
    }
    // Drops the only reference, so the library is unmapped; a new snapshot is needed, since the
    // earlier list was taken before.
    dlclose(spacedLibrary);
    auto modules = ModulesOf(0);
    EXPECT_EQ(std::count(modules.begin(), modules.end(),
                         std::pair{std::string("Engine With Spaces.dll"), spaced}),
              0)
        << "a library released is gone";
    dlclose(removedLibrary);

    // No process, or a record of the wrong size.
    EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0x7FFFFFF0u), INVALID_HANDLE_VALUE);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    MODULEENTRY32 entry;
    // The snapshot itself is valid here, so only the size can be the reason for the refusal.
    entry.dwSize = 100;
    EXPECT_FALSE(Module32First(snapshot, &entry));
    CloseHandle(snapshot);
}

// No handle and the invalid handle are refused by every function that takes
// a handle, before anything is read through them.
TEST(LinuxPlatform, HandleFunctionsRefuseTheNullAndTheInvalidHandle) {
    // Both values are tried because the calls differ in how they fail: CreateToolhelp32Snapshot
    // gives INVALID_HANDLE_VALUE, OpenProcess gives null. A caller that passes on either result
    // unchecked must get a plain failure.
    for (HANDLE handle : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
        SCOPED_TRACE(handle == nullptr ? "null handle" : "INVALID_HANDLE_VALUE");
        PROCESSENTRY32 process{};
        // Both records get their right size, so a refusal can only come from the handle.
        process.dwSize = sizeof process;
        MODULEENTRY32 module{};
        module.dwSize = sizeof module;
        EXPECT_FALSE(Process32First(handle, &process));
        EXPECT_FALSE(Process32Next(handle, &process));
        EXPECT_FALSE(Module32First(handle, &module));
        EXPECT_FALSE(Module32Next(handle, &module));
        EXPECT_FALSE(TerminateProcess(handle, 0));
        EXPECT_FALSE(CloseHandle(handle));
    }
}

TEST(LinuxPlatform, OpeningAProcessThatIsNotThereFails) {
    // Beyond the largest process identifier the system hands out.
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0x7FFFFFF0u), nullptr);
    // Module snapshots take 0 as the calling process, but OpenProcess must not: here 0 names no
    // process that can be opened.
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, 0), nullptr);
    EXPECT_FALSE(TerminateProcess(nullptr, 0));
}

}  // namespace
