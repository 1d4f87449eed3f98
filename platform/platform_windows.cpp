// On Windows the system's own functions serve directly: libraries, the
// process list and termination are the real API. Only the helpers with names
// of their own are defined here.
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace platform {

int ShowMessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // A program started from a console or with its output redirected has a
    // standard error; one started from the desktop has none.
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (errors != nullptr && errors != INVALID_HANDLE_VALUE) {
        std::string line = caption != nullptr ? caption : "";
        line += ": ";
        line += text != nullptr ? text : "";
        line += '\n';
        // One write, so that the line is never split by other output.
        DWORD written = 0;
        WriteFile(errors, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    return MessageBoxA(nullptr, text, caption, type);
}

std::string ReadPrivateProfileString(const std::string& fileName, const std::string& section,
                                     const std::string& key, const std::string& defaultValue,
                                     size_t capacity) {
    // Without a file name the system would read its own win.ini instead.
    if (fileName.empty() || capacity == 0) {
        return defaultValue.substr(0, capacity == 0 ? 0 : capacity - 1);
    }
    std::vector<char> buffer(capacity, '\0');
    DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                 static_cast<DWORD>(capacity), fileName.c_str());
    return std::string(buffer.data(), length);
}

std::string CurrentDirectory() {
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) {
        return {};
    }
    std::vector<char> buffer(needed);
    DWORD length = GetCurrentDirectoryA(needed, buffer.data());
    if (length == 0 || length >= needed) {
        return {};
    }
    return std::string(buffer.data(), length);
}

bool FileExists(const char* path) {
    if (path == nullptr) {
        return false;
    }
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HANDLE SnapshotModulesOf(DWORD processId) {
    // The refusal of a moment, while the module list changes, is this error;
    // any other is final (a process that may not be read, one that ended).
    constexpr int Attempts = 10;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        HANDLE snapshot =
            CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
        if (snapshot != INVALID_HANDLE_VALUE || GetLastError() != ERROR_BAD_LENGTH) {
            return snapshot;
        }
    }
    return INVALID_HANDLE_VALUE;
}

uint64_t HighResolutionCount() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<uint64_t>(count.QuadPart);
}

uint64_t HighResolutionFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<uint64_t>(frequency.QuadPart);
}

}  // namespace platform
