"""Virtual X servers for the tests, each on a display that no other X server
of the machine uses, whatever process-id or network namespace either runs in.

An X server left to choose its own display (-displayfd) skips a number only
when it cannot make that display's sockets. A lock file (/tmp/.X<N>-lock)
whose process it cannot see (a server in another process-id namespace) it
takes for a stale one, and a server whose abstract socket lives in another
network namespace it does not see at all: it takes the display and replaces
the other server's socket file. So the display is chosen here instead, under
a lock that every test's server start takes (on the socket folder, which all
of the machine's namespaces share): the first number with no socket file, no
abstract socket and no lock file, and the server is started on it and waited
for before the next start may look.

As a module: start(size) gives (server process, ":N"). As a program:
  x_server.py [--screen WxHxD] [--] COMMAND [ARG ...]
runs COMMAND with DISPLAY set to a server of its own, ended afterwards, and
exits with COMMAND's exit code;
  x_server.py [--screen WxHxD] --report FILE
writes ":N PID" (the display, the server's process id) to FILE once the
server accepts clients, and runs until the server ends;
  x_server.py --free-display
prints a display number that no server holds at this moment.
"""

import ctypes
import fcntl
import os
import re
import select
import signal
import subprocess
import sys
import tempfile

SOCKET_FOLDER = "/tmp/.X11-unix"
START_TIMEOUT_S = 60
ATTEMPTS = 20
FREE_FROM = 5000
_ABSTRACT = re.compile(r"@/tmp/\.X11-unix/X(\d+)$")


def _abstract_displays():
    """The display numbers of the abstract X sockets of this network namespace."""
    numbers = set()
    try:
        with open("/proc/net/unix") as table:
            for line in table:
                found = _ABSTRACT.search(line.rstrip("\n"))
                if found:
                    numbers.add(int(found.group(1)))
    except OSError:
        pass
    return numbers


def display_taken(number, abstract=None):
    """True when anything shows a server on the display: its socket file, its
    lock file (stale ones too: their process may live where we cannot see it)
    or its abstract socket."""
    if abstract is None:
        abstract = _abstract_displays()
    return (number in abstract or os.path.lexists(f"{SOCKET_FOLDER}/X{number}")
            or os.path.lexists(f"/tmp/.X{number}-lock"))


def free_display(first=0):
    """The first display number from FIRST on that no server holds now."""
    abstract = _abstract_displays()
    number = first
    while display_taken(number, abstract):
        number += 1
    return number


def _socket_folder_lock():
    if not os.path.isdir(SOCKET_FOLDER):
        try:
            os.mkdir(SOCKET_FOLDER)
            os.chmod(SOCKET_FOLDER, 0o1777)
        except FileExistsError:
            pass
    folder = os.open(SOCKET_FOLDER, os.O_RDONLY | os.O_DIRECTORY)
    fcntl.flock(folder, fcntl.LOCK_EX)
    return folder


def _end_with_parent():
    # The server ends when the process that started it does, however that ends.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def _start_on(number, size, depth, errors):
    """The server on display NUMBER once it accepts clients, or None when it
    could not take the display (and has ended)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", f":{number}", "-displayfd", str(write_end),
         "-screen", "0", f"{size[0]}x{size[1]}x{depth}", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=errors, preexec_fn=_end_with_parent)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        # The server writes the number once its sockets are made; it closes
        # the pipe without a word when it ends.
        ready, _, _ = select.select([pipe], [], [], START_TIMEOUT_S)
        line = pipe.readline().strip() if ready else ""
    if line == str(number):
        return server
    server.kill()
    server.wait()
    return None


def start(size=(800, 600), depth=24):
    """An X server on a display of its own: (the server process, ":N")."""
    with tempfile.TemporaryFile() as errors:
        folder = _socket_folder_lock()
        try:
            number = 0
            for _ in range(ATTEMPTS):
                number = free_display(number)
                server = _start_on(number, size, depth, errors)
                if server is not None:
                    return server, f":{number}"
                # Something outside this lock took the display meanwhile.
                number += 1
        finally:
            os.close(folder)
        errors.seek(0)
        said = errors.read().decode(errors="replace")[-2000:]
    raise RuntimeError(f"Xvfb did not start on any free display: {said}")


def _main(argv):
    size, depth, report = (800, 600), 24, None
    while argv and argv[0].startswith("-"):
        option = argv.pop(0)
        if option == "--":
            break
        if option == "--free-display":
            # Far above the numbers servers take (this module's from 0 up,
            # other tools' from 99), so none is likely to start on it soon.
            print(free_display(FREE_FROM))
            return 0
        if option == "--screen" and argv:
            width, height, depth = (int(v) for v in argv.pop(0).split("x"))
            size = (width, height)
        elif option == "--report" and argv:
            report = argv.pop(0)
        else:
            print(f"usage: {sys.argv[0]} [--screen WxHxD] [--] COMMAND [ARG ...] | "
                  "[--screen WxHxD] --report FILE | --free-display", file=sys.stderr)
            return 2
    if not argv and report is None:
        print("no command given", file=sys.stderr)
        return 2
    server, display = start(size, depth)
    if report is not None:
        with open(report + ".new", "w") as out:
            out.write(f"{display} {server.pid}\n")
        os.replace(report + ".new", report)
        return server.wait()
    try:
        code = subprocess.run(argv, env=dict(os.environ, DISPLAY=display)).returncode
        return code if code >= 0 else 128 - code  # as a shell reports a signal
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(_main(sys.argv[1:]))
