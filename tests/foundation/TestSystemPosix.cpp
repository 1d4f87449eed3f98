/*
 * Answers the tests' questions about loaded libraries and their own process through the dynamic
 * loader and /proc, and runs the game under unshare.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "tests/foundation/TestSystem.h"

void* LoadedLibrary(const std::string& path) {
    // RTLD_NOLOAD never loads anything, but a handle it finds adds a reference; without the
    // matching dlclose the library would stay loaded.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

void* LibraryExport(void* library, const char* name) {
    return dlsym(library, name);
}

void ReleaseLibrary(void* library) {
    dlclose(library);
}

bool IsLoaded(const std::string& path) {
    void* library = LoadedLibrary(path);
    if (library != nullptr) {
        ReleaseLibrary(library);
    }
    return library != nullptr;
}

unsigned long OwnProcessId() {
    return static_cast<unsigned long>(getpid());
}

std::string OwnProgramFileName() {
    return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

GameRun RunGame(const std::string& program, const std::string& workingDirectory,
                const std::string& log) {
    ProcessStart start;
    // --fork makes the program the namespace's first process, and --mount-proc gives it a /proc
    // listing only that namespace.
    start.argv = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc", program};
    start.workingDirectory = workingDirectory;
    start.environment = {"GALLERY_TEST_ENGINE_LOG=" + log};
    start.timeoutSeconds = 20;
    const ProcessRun run = RunProcess(start);
    return {run.exitCode, run.timedOut, run.errorText};
}
