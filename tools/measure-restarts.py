#!/usr/bin/env python3
"""Measures how the game's tune starts again after a stop, as the engine
mixes it: loads the engine library, plays the tune through SDL's disk audio
driver, stops it and starts it again several times (as a game over and a new
game do), and prints the first samples of each start, which should rise
from silence as the first start's do.
    measure-restarts.py GAME_DIR [STARTS]
GAME_DIR holds Velmorine.dll and data/sound/music.mid; STARTS is 7 by
default."""

import ctypes
import os
import struct
import sys
import tempfile
import time

RATE = 44100
# A start follows at least this much exact silence (the stop's gap).
GAP_FRAMES = int(0.3 * RATE)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    game_dir, starts = argv[1], int(argv[2]) if len(argv) > 2 else 7
    raw = os.path.join(tempfile.mkdtemp(prefix="measure-restarts-"), "mix.raw")
    os.environ["SDL_AUDIODRIVER"] = "disk"
    os.environ["SDL_DISKAUDIOFILE"] = raw
    os.environ.pop("VELMORINE_HEADLESS", None)
    engine = ctypes.CDLL(os.path.join(game_dir, "Velmorine.dll"))
    engine.PlayMusic.argtypes = (ctypes.c_char_p, ctypes.c_int32)
    engine.DirectSoundInit.restype = ctypes.c_uint8
    if not engine.DirectSoundInit():
        print("no sound device", file=sys.stderr)
        return 1
    tune = os.path.join(game_dir, "data", "sound", "music.mid").encode()
    for _ in range(starts):
        engine.PlayMusic(tune, 1)
        time.sleep(1.5)
        engine.StopMusic()
        time.sleep(0.5)
    time.sleep(0.2)
    with open(raw, "rb") as f:
        data = f.read()
    left = struct.unpack(f"<{len(data) // 4 * 2}h", data[:len(data) // 4 * 4])[0::2]
    found, silent = [], 0
    for i, v in enumerate(left):
        if v == 0:
            silent += 1
            continue
        if silent >= GAP_FRAMES or silent == i:
            found.append(i)
        silent = 0
    for n, at in enumerate(found):
        first = list(left[at:at + 8])
        print(f"start {n + 1}: first samples {first}, "
              f"peak of the first 64 frames {max(abs(v) for v in left[at:at + 64])} of 32767")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
