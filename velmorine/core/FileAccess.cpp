#include "velmorine/core/FileAccess.h"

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

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name) {
    std::ifstream file(NativePath(name), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace velmorine
