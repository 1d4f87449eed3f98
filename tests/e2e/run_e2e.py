#!/usr/bin/env python3
"""Runs one end-to-end session of the game:
    run_e2e.py SESSION GAME_DIR OUT_DIR
SESSION is newcomer, fight, lost-game, failures or window; GAME_DIR is the
ready-to-run game folder (copied afresh for every run); the captures of the
session are kept in OUT_DIR."""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gallery_e2e import game  # noqa: E402
from gallery_e2e.checks import Checks  # noqa: E402

SESSIONS = {"newcomer": "newcomer", "fight": "fight", "lost-game": "lost_game",
            "failures": "failures", "window": "window"}


def main(argv):
    if len(argv) != 4 or argv[1] not in SESSIONS:
        print(__doc__, file=sys.stderr)
        return 2
    session, game_dir, out_dir = argv[1], os.path.abspath(argv[2]), os.path.abspath(argv[3])
    game.check_namespaces_work()
    module = importlib.import_module("gallery_e2e." + SESSIONS[session])
    checks = Checks(session)
    try:
        status = module.run(game_dir, out_dir, checks)
    except AssertionError as failure:
        checks.that(False, str(failure))
        status = None
    if status == 77:
        return 77
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
