# Sourced by the test scripts that start programs which must not outlive
# them: a window probe, an X server, wine and its server, the game.
#
# own_process_namespace SCRIPT [ARG ...]: unless this shell already is the
# first process of a process-id namespace, runs SCRIPT again with ARGs as
# that first process, and ends with its exit code. When the first process
# of a namespace ends, the kernel ends every other process in it; unshare's
# --kill-child ends the first process when unshare itself is ended (a test
# timeout, a SIGKILL). So whatever happens to the test, nothing it started
# is left running. Where namespaces cannot be made (not root) the script
# runs as it is.
own_process_namespace() {
  [ "$$" -eq 1 ] && return 0
  unshare --pid --fork --kill-child --mount-proc true 2>/dev/null || return 0
  exec unshare --pid --fork --kill-child --mount-proc bash "$@"
}
