#!/usr/bin/env python3
"""Runs one end-to-end session of the game:
    run_e2e.py SESSION GAME_DIR OUT_DIR
    run_e2e.py installed BUILD_DIR OUT_DIR CMAKE CPACK
    run_e2e.py installed-zip BUILD_DIR OUT_DIR CMAKE CPACK
    run_e2e.py debian-package BUILD_DIR OUT_DIR CPACK
    run_e2e.py player-folders BUILD_DIR OUT_DIR CMAKE
    run_e2e.py same-first-frame GAME_DIR OUT_DIR LINUX_GAME_DIR
SESSION is newcomer, fight, lost-game, pad, failures, cut-short-engine,
window, window-fullscreen, damaged-window, window-scaled (the Windows
build on a display scaled to 150 %), sound-restarts (a window with the
sound on, through SDL's disk driver, and games lost and started anew) or
folder-names (the Windows build played from folders
named in several scripts); GAME_DIR is the ready-to-run game folder (copied afresh for every
run); the captures of the session are kept in OUT_DIR. The installed
session installs and packs the build in BUILD_DIR with the given cmake and
cpack; player-folders installs it with cmake and plays each player's own
folder made by the installed launcher; debian-package makes the Debian
package with cpack and checks it (and lintian's verdict). The Windows build runs its programs under GALLERY_E2E_RUNNER (wine),
with installed-zip for its install and zip, and same-first-frame for its
first frame beside the Linux build's."""

import importlib
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gallery_e2e import game  # noqa: E402
from gallery_e2e.checks import Checks  # noqa: E402

SESSIONS = {"newcomer": ("newcomer", "run"), "fight": ("fight", "run"),
            "lost-game": ("lost_game", "run"), "failures": ("failures", "run"),
            "cut-short-engine": ("failures", "run_cut_short"), "window": ("window", "run"),
            "window-scaled": ("window", "run_scaled"),
            "window-fullscreen": ("window", "run_fullscreen"),
            "damaged-window": ("damaged_window", "run"),
            "installed": ("installed", "run"), "installed-zip": ("installed_zip", "run"),
            "debian-package": ("debian_package", "run"),
            "same-first-frame": ("same_first_frame", "run"), "pad": ("pad", "run"),
            "folder-names": ("folder_names", "run"),
            "player-folders": ("player_folders", "run"),
            "sound-restarts": ("sound_restarts", "run")}
# Sessions that take more arguments than the three.
EXTRA_ARGUMENTS = {"installed": 2, "installed-zip": 2, "player-folders": 1, "debian-package": 1,
                   "same-first-frame": 1}


def main(argv):
    if len(argv) >= 4 and argv[1] in SESSIONS and len(argv) == 4 + EXTRA_ARGUMENTS.get(argv[1], 0):
        extra = argv[4:]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    session, game_dir, out_dir = argv[1], os.path.abspath(argv[2]), os.path.abspath(argv[3])
    game.check_namespaces_work()
    module_name, procedure = SESSIONS[session]
    module = importlib.import_module("gallery_e2e." + module_name)
    checks = Checks(session)
    try:
        status = getattr(module, procedure)(game_dir, out_dir, checks, *extra)
    except AssertionError as failure:
        checks.that(False, str(failure))
        status = None
    if status == 77:
        return 77
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
