// On Windows the 8-bit environment (getenv) holds each value in the system's
// code page, with '?' for every letter outside it: the values are read in
// their wide form and kept as UTF-8 text.
#include "velmorine/core/ProcessEnvironment.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>

namespace velmorine {
namespace {

std::wstring Wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace

const char* EnvironmentValue(const char* name) {
    const std::wstring wideName = Wide(name);
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0) {
        return nullptr;
    }
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    if (length >= needed) {
        return nullptr;  // changed between the two calls
    }
    value.resize(length);

    static std::mutex guard;
    static std::map<std::string, std::string> values;
    const std::lock_guard<std::mutex> lock(guard);
    std::string& kept = values[name];
    const std::string text = Utf8(value);
    if (kept != text) {
        kept = text;
    }
    return kept.c_str();
}

}  // namespace velmorine
