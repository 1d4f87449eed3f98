// The one place where the game meets the operating system. On Windows these
// are the system's own functions; elsewhere the same names stand in for them
// with the same meaning, so that the code above reads the same everywhere.
#pragma once

#include <cstdint>
#include <string>

#if defined(_WIN32)

// The game uses the 8-bit forms of the system's functions and records, so it
// is built without UNICODE; paths are UTF-8 text, which the helpers below
// hand to the wide forms.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h must come first.
#include <tlhelp32.h>

// The process entry record as the 64-bit system lays it out; a record of any
// other size is refused there (the 296 bytes of the 32-bit layout included).
static_assert(sizeof(void*) != 8 || sizeof(PROCESSENTRY32) == 304);

namespace platform {

// The system's private-profile reader (GetPrivateProfileStringW): the value
// of the key in that section of the file (a UTF-8 path), at most capacity - 1
// characters, or the default when the file, section or key is missing. The
// value comes back in the system's 8-bit code page, as the file holds it.
std::string ReadPrivateProfileString(const std::string& fileName, const std::string& section,
                                     const std::string& key, const std::string& defaultValue,
                                     size_t capacity);

// SnapshotModulesOf (below) with `snapshot` in place of the system's
// CreateToolhelp32Snapshot: the tests hand in one that refuses as Windows
// does while a process's module list changes.
using ModuleSnapshotCall = HANDLE(WINAPI*)(DWORD flags, DWORD processId);
HANDLE SnapshotModulesOf(DWORD processId, ModuleSnapshotCall snapshot);

}  // namespace platform

#else

using BOOL = int32_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LPCSTR = const char*;
using HANDLE = void*;
using HMODULE = void*;
using HWND = void*;
using FARPROC = void (*)();

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr DWORD MAX_PATH = 260;
inline constexpr DWORD TH32CS_SNAPPROCESS = 2;
inline constexpr DWORD TH32CS_SNAPMODULE = 8;
inline constexpr DWORD TH32CS_SNAPMODULE32 = 0x10;
inline constexpr DWORD MAX_MODULE_NAME32 = 255;
inline constexpr DWORD PROCESS_TERMINATE = 1;
inline constexpr UINT MB_OK = 0;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr int IDOK = 1;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t{-1});

// The 8-bit process entry record, laid out as in the 32-bit system (296
// bytes). Only th32ProcessID and szExeFile are filled in here.
struct PROCESSENTRY32 {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    DWORD th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    int32_t pcPriClassBase;
    DWORD dwFlags;
    char szExeFile[MAX_PATH];
};
static_assert(sizeof(PROCESSENTRY32) == 296);

// The 8-bit module entry record. Only th32ProcessID, szModule (the file
// name) and szExePath (the whole path) are filled in here.
struct MODULEENTRY32 {
    DWORD dwSize;
    DWORD th32ModuleID;
    DWORD th32ProcessID;
    DWORD GlblcntUsage;
    DWORD ProccntUsage;
    uint8_t* modBaseAddr;
    DWORD modBaseSize;
    HMODULE hModule;
    char szModule[MAX_MODULE_NAME32 + 1];
    char szExePath[MAX_PATH];
};

// Libraries. A bare file name is looked for in the executable's directory,
// then in the current directory; a name holding a '/' is used as given.
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);  // FALSE for a null or unknown handle

// Writes "<caption>: <text>" as one line to standard error; returns IDOK.
// (platform::ShowMessageBox is what the game calls.)
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// With the process flag, a snapshot of the process list, in the order of
// process identifiers. The executable text of an entry is the file name of
// the process's executable, or the process name where the executable cannot
// be read; dwSize must be at least sizeof(PROCESSENTRY32).
// With a module flag instead, a snapshot of the modules of the process of
// that identifier (0: this process): the files mapped into its memory, in
// the order of their first mapping; dwSize must be at least
// sizeof(MODULEENTRY32). It fails (INVALID_HANDLE_VALUE) where the process's
// memory maps may not be read, as for a process of another user.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Module32First(HANDLE snapshot, MODULEENTRY32* entry);
BOOL Module32Next(HANDLE snapshot, MODULEENTRY32* entry);

DWORD GetCurrentProcessId();

// Opening fails (null) for a process that does not exist or that this user
// may not signal. Terminating the own process exits at once with the code;
// any other process is sent the kill signal.
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Releases a snapshot or process handle.
BOOL CloseHandle(HANDLE handle);

#endif

namespace platform {

// The separator of path parts.
#if defined(_WIN32)
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// One of the game's messages: the system's message box (MessageBoxA), and
// the same text as one line "<caption>: <text>" on standard error, where the
// process has one, so that a run without a desktop shows it too. Returns
// what the box returns.
int ShowMessageBox(LPCSTR text, LPCSTR caption, UINT type);

// A module snapshot of the process (CreateToolhelp32Snapshot with both
// module flags, so that the modules of a 32-bit process on 64-bit Windows
// are listed too), or INVALID_HANDLE_VALUE when its modules cannot be read.
// Windows refuses such a snapshot for a moment while the process's module
// list changes, as when it starts; it is asked again then.
HANDLE SnapshotModulesOf(DWORD processId);

// The process's current working directory as the system reports it (as
// UTF-8 text on Windows, whatever letters it holds), or an empty text when it
// cannot be obtained.
std::string CurrentDirectory();

// True when a file of that name (UTF-8 text on Windows) exists; a directory
// does not count.
bool FileExists(const char* path);

// The system's high-resolution counter and its ticks per second.
uint64_t HighResolutionCount();
uint64_t HighResolutionFrequency();

}  // namespace platform
