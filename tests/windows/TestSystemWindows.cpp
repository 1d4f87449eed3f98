/*
 * Gives the shared tests their Windows side: lookups of modules already loaded, facts about the
 * test process itself, and a run of the game whose result is turned into the common GameRun form.
 */
#include "tests/foundation/TestSystem.h"

#include <filesystem>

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
    return GetModuleHandleA(path.c_str()) != nullptr;
}

unsigned long OwnProcessId() {
    return GetCurrentProcessId();
}

// Asks for the path of the process's own executable, which a null module stands for, and keeps
// only its last part.
std::string OwnProgramFileName() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).filename().string();
}

GameRun RunGame(const std::string& program, const std::string& workingDirectory,
                const std::string& log) {
    ProgramStart start;
    start.program = program;
    start.workingDirectory = workingDirectory;
    start.environment = {{"GALLERY_TEST_ENGINE_LOG", log}};
    const ProgramRun run = RunProgram(start);
    // An exit code above INT_MAX turns negative here: 0xC0000005 becomes -1073741819.
    return {static_cast<int>(run.exitCode), run.timedOut, run.errorText};
}
