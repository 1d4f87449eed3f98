// On Windows the system's own functions serve directly: libraries, the
// process list and termination are the real API. Only the helpers with names
// of their own are defined here. Paths are UTF-8 text in the game; they reach
// the system through its wide-character calls, so that a folder named with
// letters outside the system's 8-bit code page works.
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace platform {
namespace {

std::wstring WideFromUtf8(const std::string& text) {
    int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// The text in the given code page (CP_UTF8, or CP_ACP for the system's 8-bit
// one).
std::string FromWide(const wchar_t* text, size_t size, UINT codePage) {
    int length = WideCharToMultiByte(codePage, 0, text, static_cast<int>(size), nullptr, 0, nullptr,
                                     nullptr);
    std::string converted(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text, static_cast<int>(size), converted.data(), length,
                        nullptr, nullptr);
    return converted;
}

}  // namespace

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
    std::vector<wchar_t> buffer(capacity, L'\0');
    DWORD length =
        GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                 WideFromUtf8(defaultValue).c_str(), buffer.data(),
                                 static_cast<DWORD>(capacity), WideFromUtf8(fileName).c_str());
    // The reader takes a file without a byte-order mark as text in the
    // system's 8-bit code page; back in that code page a value is the file's
    // own bytes, as the 8-bit reader gives them.
    return FromWide(buffer.data(), length, CP_ACP);
}

std::string CurrentDirectory() {
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return {};
    }
    std::vector<wchar_t> buffer(needed);
    DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    if (length == 0 || length >= needed) {
        return {};
    }
    return FromWide(buffer.data(), length, CP_UTF8);
}

bool FileExists(const char* path) {
    if (path == nullptr) {
        return false;
    }
    DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HANDLE SnapshotModulesOf(DWORD processId, ModuleSnapshotCall snapshotCall) {
    // The refusal of a moment, while the module list changes, is this error;
    // any other is final (a process that may not be read, one that ended).
    constexpr int Attempts = 10;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        HANDLE snapshot = snapshotCall(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
        if (snapshot != INVALID_HANDLE_VALUE || GetLastError() != ERROR_BAD_LENGTH) {
            return snapshot;
        }
    }
    return INVALID_HANDLE_VALUE;
}

HANDLE SnapshotModulesOf(DWORD processId) {
    return SnapshotModulesOf(processId, CreateToolhelp32Snapshot);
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
