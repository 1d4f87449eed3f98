#!/usr/bin/env python3
"""Pictures for the README made with the engine's own headless capture: the
shipped game folder plays its first fifteen seconds with a scripted player
who sweeps the aim over the band where the cacos rise, fires, reloads and
scrolls a little. Every sixth of a second is captured and written, pixel for
pixel, as a compressed PNG into OUT_DIR, to choose the screenshot from (the
world differs from run to run).
    screenshot.py GAME_DIR OUT_DIR"""

import os
import shutil
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gallery_e2e import game, images  # noqa: E402

FRAMES = range(10, 900, 10)


def script():
    lines = ["1 mouse 320 200"]
    for k, f in enumerate(range(20, 900, 25)):
        x = 60 + (k * 97) % 520
        y = 230 + (k * 41) % 100
        lines += [f"{f} mouse {x} {y}", f"{f} left 1", f"{f + 1} left 0"]
        if k % 5 == 4:
            lines += [f"{f + 24} right 1", f"{f + 25} right 0"]
    lines += ["400 down Right", "440 up Right"]
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    game_dir, out_dir = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    game.check_namespaces_work()
    raw = os.path.join(out_dir, "raw")
    with game.GameCopy(game_dir, raw) as copy:
        result = copy.run(script(), capture=FRAMES, quit_after=max(FRAMES))
    for number in sorted(result.captures):
        images.write_png(os.path.join(out_dir, f"frame-{number}.png"), result.capture(number))
    shutil.rmtree(raw)
    print(f"{len(result.captures)} frames in {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
