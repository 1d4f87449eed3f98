#include "engine/Velmorine_header.h"

#include <string>

#include "engine/ProgramEnd.h"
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
    // A library without the version entry point, or of version 0, is no
    // engine the game knows; such a library, like one that lacks an
    // operation the game calls, is refused with nothing bound.
    if (EngineBinding.DLL_ver == nullptr || EngineBinding.DLL_ver() == 0) {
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
