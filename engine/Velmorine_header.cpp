#include "engine/Velmorine_header.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/Platform.h"

EngineEntryPoints EngineBinding;
void* EngineLibrary = nullptr;

namespace {

constexpr const char* MessageCaption = "Velmorine header";
constexpr UINT MessageType = MB_OK | MB_ICONERROR;  // 16: the stop icon and an OK button
static_assert(MessageType == 16);

void ShowMessage(const std::string& text) {
    platform::ShowMessageBox(text.c_str(), MessageCaption, MessageType);
}

// Every entry of EngineEntryPoints is a pointer: the version entry point and
// one per name of the list. (That each name is listed once, and spelt as the
// engine exports it, is for the tests to show.)
static_assert(sizeof(EngineEntryPoints) == (EngineEntryPointCount + 1) * sizeof(void*));

#define GALLERY_NAME_OF_OPERATION(result, name, parameters, arguments) #name,
#define GALLERY_NAME_OF_ENTRY(name) #name,
constexpr const char* EntryPointNames[] = {
    VELMORINE_ENTRY_POINTS(GALLERY_NAME_OF_OPERATION, GALLERY_NAME_OF_ENTRY)};
#undef GALLERY_NAME_OF_OPERATION
#undef GALLERY_NAME_OF_ENTRY

// True when every operation that the game calls is bound; a library without
// one of them would have the game call an empty entry.
bool CalledEntryPointsBound() {
#define GALLERY_CHECK_CALLED(result, name, parameters, arguments) \
    if (EngineBinding.name == nullptr) {                          \
        return false;                                             \
    }
#define GALLERY_SKIP_ENTRY(name)
    VELMORINE_ENTRY_POINTS(GALLERY_CHECK_CALLED, GALLERY_SKIP_ENTRY)
#undef GALLERY_CHECK_CALLED
#undef GALLERY_SKIP_ENTRY
    return true;
}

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

// The export of that name as an entry of the given type, or null. The
// system's procedure type is converted through the generic one, from which
// every procedure type may be converted.
template <typename Entry>
Entry ExportOf(const char* name) {
    FARPROC address = GetProcAddress(static_cast<HMODULE>(EngineLibrary), name);
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

const char* const* EngineEntryPointNames() {
    return EntryPointNames;
}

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

bool LoadEngineLibrary(const char* fileName) {
    if (!platform::FileExists(fileName)) {
        ShowMessage(std::string("Velmorine DLL (\"") + fileName + "\") not found!");
        return false;
    }
    EngineLibrary = LoadLibraryA(fileName);
    if (EngineLibrary == nullptr) {
        ShowMessage("Couldn't load Velmorine DLL for unknown reason!");
        return false;
    }
    EngineBinding.DLL_ver = ExportOf<decltype(EngineBinding.DLL_ver)>("DLL_ver");
    if (EngineBinding.DLL_ver == nullptr) {
        ShowMessage("Corrupted Velmorine DLL!");
        return false;
    }
    // A version of 0 is no engine the game knows; such a library, like one
    // that lacks an operation the game calls, is refused with nothing bound.
    if (EngineBinding.DLL_ver() == 0) {
        ShowMessage("Corrupted Velmorine DLL!");
        return false;
    }
    BindEngineEntryPoints();
    if (!CalledEntryPointsBound()) {
        auto version = EngineBinding.DLL_ver;
        EngineBinding = EngineEntryPoints{};
        EngineBinding.DLL_ver = version;
        ShowMessage("Corrupted Velmorine DLL!");
        return false;
    }
    return true;
}

void BindEngineEntryPoints() {
#define GALLERY_BIND_ENTRY(name) EngineBinding.name = ExportOf<decltype(EngineBinding.name)>(#name);
#define GALLERY_BIND_OPERATION(result, name, parameters, arguments) GALLERY_BIND_ENTRY(name)
    VELMORINE_ENTRY_POINTS(GALLERY_BIND_OPERATION, GALLERY_BIND_ENTRY)
#undef GALLERY_BIND_OPERATION
#undef GALLERY_BIND_ENTRY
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

void FreeEngineLibrary(const char* executableName) {
    if (executableName != nullptr && *executableName != '\0') {
        if (!TerminateProcessesByName(executableName)) {
            ShowMessage(std::string("Couldn't find process \"") + executableName + "\"!");
        }
    }
    if (!FreeLibrary(static_cast<HMODULE>(EngineLibrary))) {
        EngineLibrary = nullptr;
        ShowMessage("Couldn't free Velmorine DLL!");
    }
}
