#include "velmorine/core/FileAccess.h"

#include <exception>
#include <fstream>
#include <iterator>

namespace velmorine {

std::string NativePath(const std::string& name) {
    std::string path = name;
#if defined(_WIN32)
    constexpr char kOther = '/';
    constexpr char kNative = '\\';
#else
    constexpr char kOther = '\\';
    constexpr char kNative = '/';
#endif
    for (char& c : path) {
        if (c == kOther) {
            c = kNative;
        }
    }
    return path;
}

std::filesystem::path FilePath(const std::string& name) {
    const std::string native = NativePath(name);
    try {
        return std::filesystem::path(std::u8string(native.begin(), native.end()));
    } catch (const std::exception&) {
    }
    // Not UTF-8 text: the name as the library takes 8-bit text, or, where
    // it cannot, a path that names no file.
    try {
        return std::filesystem::path(native);
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name) {
    const std::filesystem::path path = FilePath(name);
    // A directory opens like a file here, and reading it fails by throwing
    // from inside the stream: only regular files are read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // The iterators read the stream's buffer and never set the stream's
    // state: a read error shows only as the exception the buffer throws.
    try {
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

}  // namespace velmorine
