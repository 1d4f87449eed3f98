// The platform in a web page. The page carries the engine linked into the
// program, so "loading the library" finds it in a table instead of in a file
// (LinkedEngine.h); a message box is shown in the page; the process list
// holds the game alone, the current process, and terminating it ends the
// program, which the page shows as the game's end.
#include <emscripten.h>
#include <cstdio>
#include <string>

#include "platform/HandleObject.h"
#include "platform/LinkedEngine.h"
#include "platform/Platform.h"

namespace {

// The one library there is, and the one process.
int linkedEngineModule = 0;
HMODULE const LinkedEngine = &linkedEngineModule;
constexpr DWORD GameProcessId = 1;
constexpr const char* GameExecutableName = "Launcher.exe";

using platform::HandleObject;
using platform::ObjectOf;

struct ProcessSnapshot : HandleObject {
    bool walked = false;
};

struct OpenedProcess : HandleObject {};

void FillGameEntry(PROCESSENTRY32* entry) {
    const DWORD size = entry->dwSize;
    *entry = PROCESSENTRY32{};
    entry->dwSize = size;
    entry->th32ProcessID = GameProcessId;
    entry->cntThreads = 1;
    std::snprintf(entry->szExeFile, sizeof entry->szExeFile, "%s", GameExecutableName);
}

// The page's message area (see web/page.js); the console gets the line too.
EM_JS(void, ShowMessageInPage, (const char* caption, const char* text), {
    if (Module["galleryShowMessage"]) {
        Module["galleryShowMessage"](UTF8ToString(caption), UTF8ToString(text));
    }
});

}  // namespace

// The page's file system holds a file of the library's name beside the game,
// so that the game finds "its library" where it looks; any other name, or
// that file missing, is a library the page does not have.
HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr || !platform::FileExists(fileName)) {
        return nullptr;
    }
    std::string name = fileName;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    return name == LinkedEngineFileName ? LinkedEngine : nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (module != LinkedEngine || name == nullptr) {
        return nullptr;
    }
    return LinkedEngineEntryPoint(name);
}

BOOL FreeLibrary(HMODULE module) {
    return module == LinkedEngine ? TRUE : FALSE;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    const char* shownCaption = caption != nullptr ? caption : "";
    const char* shownText = text != nullptr ? text : "";
    std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
    ShowMessageInPage(shownCaption, shownText);
    return IDOK;
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if ((flags & TH32CS_SNAPPROCESS) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    return new ProcessSnapshot;
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
    auto* list = ObjectOf<ProcessSnapshot>(snapshot);
    if (list == nullptr || entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32)) {
        return FALSE;
    }
    FillGameEntry(entry);
    list->walked = true;
    return TRUE;
}

// The game is the only process: there is never a next one.
BOOL Process32Next(HANDLE, PROCESSENTRY32*) {
    return FALSE;
}

// The game is the page's one process, and it always counts as itself: no
// module list of another process is ever needed, and none is given.
BOOL Module32First(HANDLE, MODULEENTRY32*) {
    return FALSE;
}

BOOL Module32Next(HANDLE, MODULEENTRY32*) {
    return FALSE;
}

DWORD GetCurrentProcessId() {
    return GameProcessId;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
    return processId == GameProcessId ? new OpenedProcess : nullptr;
}

// Ends the program: the runtime stops, and the page shows the game's end.
BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    if (ObjectOf<OpenedProcess>(process) == nullptr) {
        return FALSE;
    }
    emscripten_force_exit(int(exitCode));
    return TRUE;
}

namespace platform {

int ShowMessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // The page's stand-in box is the whole message.
    return MessageBoxA(nullptr, text, caption, type);
}

HANDLE SnapshotModulesOf(DWORD) {
    return INVALID_HANDLE_VALUE;
}

// Microseconds of the page's clock.
uint64_t HighResolutionCount() {
    return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

uint64_t HighResolutionFrequency() {
    return 1000000u;
}

}  // namespace platform
