/*
 * Wraps the Windows module calls behind plain void pointers; a handle from LoadedLibrary holds a
 * reference until ReleaseLibrary gives it back.
 */
#include "tests/foundation/TestLibraries.h"

void* LoadedLibrary(const std::string& path) {
    HMODULE module = nullptr;
    // A reference of its own, as dlopen gives on Linux.
    return GetModuleHandleExA(0, path.c_str(), &module) ? module : nullptr;
}

void* LibraryExport(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void ReleaseLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

bool IsLoaded(const std::string& path) {
    // This lookup takes no reference, so asking does not keep the library loaded.
    return GetModuleHandleA(path.c_str()) != nullptr;
}

unsigned long OwnProcessId() {
    return GetCurrentProcessId();
}
