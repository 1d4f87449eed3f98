#include "tests/velmorine/ProbeWatchdog.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace velmorine::test {
namespace {

// The local socket of a display named ":<n>" or ":<n>.<screen>"; empty for
// a display on another host, which is not watched.
std::string DisplaySocketPath(const char* display) {
    if (display == nullptr || display[0] != ':') {
        return {};
    }
    const std::string number(display + 1, std::strcspn(display + 1, "."));
    return number.empty() ? std::string() : "/tmp/.X11-unix/X" + number;
}

// True while the X server accepts a connection on the socket.
bool Listening(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true;  // nothing known about the server
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const bool accepted =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return accepted;
}

void WatchDisplay(const std::string& path) {
    while (Listening(path)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::fprintf(stderr, "the X server of the display has gone: the probe ends\n");
    std::_Exit(3);
}

}  // namespace

void EndWithParentAndDisplay() {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        std::_Exit(3);  // the parent ended before the signal was asked for
    }
    const std::string path = DisplaySocketPath(std::getenv("DISPLAY"));
    if (!path.empty() && Listening(path)) {
        std::thread(WatchDisplay, path).detach();
    }
}

}  // namespace velmorine::test
