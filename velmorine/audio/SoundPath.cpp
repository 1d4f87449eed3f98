/*
 * Replaces separators one for one in a copy of the name: "a\b/c" becomes "a/b/c" where the
 * separator is '/'.
 */
#include "velmorine/audio/SoundPath.h"

namespace velmorine::audio {

std::string NativePath(std::string_view name) {
#if defined(_WIN32)
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    std::string path(name);
    for (char& c : path) {
        if (c == '\\' || c == '/') {
            c = kSeparator;
        }
    }
    return path;
}

}  // namespace velmorine::audio
