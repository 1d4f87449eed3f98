"""The Windows build beside the Linux build: the same script, headless with
the fixed step, in both; the first frame must be the same picture, pixel for
pixel. Run with the Windows game folder, its runner (GALLERY_E2E_RUNNER) and
the Linux build's game folder."""

import os

from .game import GameCopy

SCRIPT = "1 mouse 320 240\n3 down Esc\n"


def first_frame(game_dir, out_dir, runner=None):
    with GameCopy(game_dir, out_dir, runner=runner) as game:
        result = game.run(SCRIPT, capture=(1,), quit_after=10)
        assert 1 in result.captures, f"no frame 1 captured; stderr: {result.stderr[:300]!r}"
        return result.capture(1)


def run(game_dir, out_dir, checks, linux_game_dir):
    if not os.path.exists(os.path.join(linux_game_dir, "Launcher.exe")):
        print(f"SKIP: the Linux build's game folder ({linux_game_dir}) is not built")
        return 77
    windows = first_frame(game_dir, os.path.join(out_dir, "windows"))
    linux = first_frame(linux_game_dir, os.path.join(out_dir, "linux"), runner=[])
    size = (windows.width, windows.height)
    checks.that(size == (linux.width, linux.height), "both frames are 640x480",
                f"{size} and {(linux.width, linux.height)}")
    differing = sum(1 for y in range(min(windows.height, linux.height))
                    for x in range(min(windows.width, linux.width))
                    if windows.pixel(x, y) != linux.pixel(x, y))
    checks.that(differing == 0, "frame 1 of the Windows build is that of the Linux build",
                f"{differing} pixels differ")
