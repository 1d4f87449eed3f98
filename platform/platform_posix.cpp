// What Linux and the web page do alike through POSIX: the current
// directory, whether a file exists, and closing a handle.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/HandleObject.h"
#include "platform/Platform.h"

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    delete static_cast<platform::HandleObject*>(handle);
    return TRUE;
}

namespace platform {

std::string CurrentDirectory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool FileExists(const char* path) {
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace platform
