#include "engine/ProgramEnd.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace {

std::string AsciiUpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// What ends the path part of an executable text, on every system. The
// process list outside Windows gives bare file names, so a '/' there is part
// of a process name (as in "ksoftirqd/0"), not a separator.
constexpr const char* PathPartEnds = "\\:";

// The engine library's file name: a process with a module of this name
// loaded is a copy of the game.
constexpr const char* EngineModuleName = "Velmorine.dll";

// True when the process has a module of that file name loaded, letter case
// of a to z aside; false too when its modules cannot be read.
bool HasModuleLoaded(DWORD processId, const char* moduleName) {
    HANDLE snapshot = platform::SnapshotModulesOf(processId);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::string wanted = AsciiUpperCase(moduleName);
    MODULEENTRY32 module;
    module.dwSize = sizeof(module);
    bool loaded = false;
    for (BOOL fetched = Module32First(snapshot, &module); fetched && !loaded;
         fetched = Module32Next(snapshot, &module)) {
        std::string_view name(module.szModule, strnlen(module.szModule, sizeof module.szModule));
        loaded = AsciiUpperCase(name) == wanted;
    }
    CloseHandle(snapshot);
    return loaded;
}

// Any program may carry the game's name; only the program's own process and
// those with the engine loaded are copies of the game. A process whose
// modules cannot be read is none that this program knows of.
bool IsCopyOfTheGame(DWORD processId) {
    return processId == GetCurrentProcessId() || HasModuleLoaded(processId, EngineModuleName);
}

}  // namespace

bool ExecutableTextMatches(const char* executableText, const char* name) {
    std::string text = AsciiUpperCase(executableText);
    std::string wanted = AsciiUpperCase(name);
    size_t pathEnd = text.find_last_of(PathPartEnds);
    std::string_view fileName = text;
    if (pathEnd != std::string::npos) {
        fileName.remove_prefix(pathEnd + 1);
    }
    return fileName == wanted || text == wanted;
}

bool TerminateProcessesByName(const char* executableName) {
    BOOL result = FALSE;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry;
    // The record's own size: 296 bytes in the 32-bit layout, more on 64-bit
    // Windows, which refuses any other value.
    entry.dwSize = sizeof(entry);
    BOOL fetched = Process32First(snapshot, &entry);
    while (fetched) {
        std::string executableText(entry.szExeFile, strnlen(entry.szExeFile, MAX_PATH));
        if (ExecutableTextMatches(executableText.c_str(), executableName) &&
            IsCopyOfTheGame(entry.th32ProcessID)) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
            if (process == nullptr) {
                result = FALSE;
            } else {
                // Terminating the own process ends the program in this call.
                result = TerminateProcess(process, 0);
                CloseHandle(process);
            }
        }
        fetched = Process32Next(snapshot, &entry);
    }
    if (snapshot != INVALID_HANDLE_VALUE) {
        CloseHandle(snapshot);
    }
    return result != FALSE;
}
