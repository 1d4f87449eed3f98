// Libraries, the message box and the counter on Linux. The process list
// lives in platform_linux_processes.cpp, the current directory and files in
// platform_posix.cpp.
#include "platform/Platform.h"

#include "platform/ElfImage.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The directory of the running executable, without a trailing separator, or
// an empty text when the system does not say.
std::string ExecutableDirectory() {
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    std::string path(buffer.data(), static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Where the loader looks for a library given by its bare file name: beside
// the executable first, then in the current directory.
std::string FindBareLibrary(const std::string& fileName) {
    std::string besideExecutable = ExecutableDirectory() + "/" + fileName;
    if (platform::FileExists(besideExecutable.c_str())) {
        return besideExecutable;
    }
    std::string inCurrentDirectory = "./" + fileName;
    if (platform::FileExists(inCurrentDirectory.c_str())) {
        return inCurrentDirectory;
    }
    return {};
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0') {
        return nullptr;
    }
    std::string name = fileName;
    std::string path = name.find('/') != std::string::npos ? name : FindBareLibrary(name);
    if (path.empty() || !platform::ElfImageIsWhole(path)) {
        return nullptr;
    }
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) {
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::string line = caption != nullptr ? caption : "";
    line += ": ";
    line += text != nullptr ? text : "";
    line += '\n';
    // One write, so that the line is never split by other output.
    size_t written = 0;
    while (written < line.size()) {
        ssize_t n = write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    return IDOK;
}

namespace platform {

int ShowMessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // The stand-in box is the line on standard error.
    return MessageBoxA(nullptr, text, caption, type);
}

uint64_t HighResolutionCount() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t HighResolutionFrequency() {
    return 1000000000u;
}

}  // namespace platform
