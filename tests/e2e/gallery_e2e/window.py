"""One run in a real window on a virtual X display: the screenshot taken
from the X server shows the game's frame in the window, and Esc ends the
program as it does headless."""

import os
import shutil
import subprocess
import time

from . import frames as F
from . import images
from . import layout as L
from .game import RUNNER, GameCopy

SCREEN = (800, 600)
WINDOW_AT = (80, 60)  # a 640x480 window is centred on the screen
# Frames until Esc (at 60 frames a second), and the seconds within which the
# window must show: under wine the start of the program takes a second or two
# more.
QUIT_AT, SHOWN_WITHIN_S = (600, 9.0) if RUNNER else (300, 4.5)
SKIPPED = 77


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
         "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise AssertionError("Xvfb did not start")
    return server, ":" + number


def screenshot(display):
    dump = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                          capture_output=True, check=True).stdout
    return images.read_xwd(dump)


def run(game_dir, out_dir, checks):
    for tool in ("Xvfb", "xwd"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (tools/install-deps.sh test installs it)")
            return SKIPPED
    server, display = start_x_server()
    try:
        with GameCopy(game_dir, out_dir) as game:
            sky = F.Sky(game.path("data"))
            ground = sky.frame(1)
            process = game.run(f"1 mouse 320 240\n{QUIT_AT} down Esc\n", headless=False,
                               extra_env={"DISPLAY": display}, wait=False)
            shot, deadline = None, time.monotonic() + SHOWN_WITHIN_S
            while time.monotonic() < deadline:
                time.sleep(0.25)
                screen = screenshot(display)
                window = screen.crop(*WINDOW_AT, 640, 480)
                if L.glyph_count(window, L.HEALTH_TEXT) == 3:
                    shot = screen
                    break
            result = game.finish(process)
            if shot is None:
                images.write_png(os.path.join(out_dir, "screen.png"), screen)
                checks.that(False, f"the X screen shows the game's window within {SHOWN_WITHIN_S} s",
                            f"stderr {result.stderr[:300]!r}")
                return
            images.write_png(os.path.join(out_dir, "screen.png"), shot)
            window = shot.crop(*WINDOW_AT, 640, 480)
            checks.that(L.glyph_count(window, L.SCORE_TEXT) == 6 and
                        L.bullets_shown(window, ground) == [True] * 5 and
                        L.drawn(window, ground, L.HEAD, 0.3),
                        "the window shows the score, five bullets and the head")
            offset, share = sky.best_offset(window, (0, 245, 640, 150), range(-10, 10))
            checks.that(offset == 1 and share < 0.05, "the window shows the sky at the start view",
                        f"offset {offset}, {share:.3f} differing")
            cx, cy = L.crosshair_for_mouse(320, 240)
            checks.that(L.drawn(window, ground, L.crosshair(cx, cy)) and
                        L.drawn(window, ground, L.gun_at_rest(cx)),
                        "the window shows the crosshair and the gun at the mouse")
            around = [(0, 0, SCREEN[0], WINDOW_AT[1]), (0, 0, WINDOW_AT[0], SCREEN[1])]
            checks.that(all(not any(shot.pixel(x, y) != (0, 0, 0)
                                    for y in range(r[1], r[1] + r[3], 5)
                                    for x in range(r[0], r[0] + r[2], 5)) for r in around),
                        "nothing is drawn outside the window")
            checks.that(result.exit_code == 0 and result.stderr == "",
                        "Esc ends the windowed run with exit code 0 and nothing on standard error",
                        f"{result.exit_code} {result.stderr[:300]!r}")
            checks.that(result.stats.get("frames") == QUIT_AT, "the window ran until Esc",
                        f"{result.stats}")
            print(f"window: first frame after {result.stats.get('first_frame_ms')} ms, "
                  f"{result.stats.get('fps')} frames per second")
    finally:
        server.kill()
        server.wait()
