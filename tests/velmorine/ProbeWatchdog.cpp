#include "tests/velmorine/ProbeWatchdog.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace velmorine::test {

void EndWithParent() {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        std::_Exit(3);  // the parent ended before the signal was asked for
    }
}

}  // namespace velmorine::test
