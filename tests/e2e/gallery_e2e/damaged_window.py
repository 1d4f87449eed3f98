"""Runs in a real window on a virtual X display with two of the game's files
damaged: after the first frame a message box of the system stands in front
of the game's window, titled as the window, and the game waits for it; its
button closes it and the game plays on to its end. The screenshot
with the box stays in the captures (damaged-files.png)."""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import time

from . import images
from .game import RUNNER, TIME_LIMIT_S, GameCopy
from .window import SKIPPED, WINDOW_AT, screenshot, start_x_server

TITLE = "Sky Gallery"
QUIT_AT = 120  # frames after the box is closed: two seconds
XK_RETURN = 0xFF0D


def top_level_windows(display):
    """The viewable top-level windows named TITLE, as (id, x, y, width, height)."""
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", display],
                          capture_output=True, text=True).stdout
    found = []
    for line in tree.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "' + re.escape(TITLE) +
                     r'".*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', line)
        if not m:
            continue
        info = subprocess.run(["xwininfo", "-id", m.group(1), "-display", display],
                              capture_output=True, text=True).stdout
        if "IsViewable" in info:
            found.append((m.group(1), int(m.group(4)), int(m.group(5)), int(m.group(2)),
                          int(m.group(3))))
    return found


def message_box(display):
    """The box: a window named TITLE that is not the game's 640x480 one."""
    for window in top_level_windows(display):
        if window[3:] != (640, 480) and window[3] > 100 and window[4] > 50:
            return window
    return None


def close_box(display, box):
    """Clicks the box's one button, which both message boxes place at the
    middle of their foot, then presses Enter on it as well for a box that
    has the keyboard."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_ulong]
    for event in (xtst.XTestFakeButtonEvent, xtst.XTestFakeKeyEvent):
        event.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    connection = x11.XOpenDisplay(display.encode())
    _, x, y, width, height = box
    xtst.XTestFakeMotionEvent(connection, -1, x + width // 2, y + height - 25, 0)
    x11.XFlush(connection)
    time.sleep(0.3)
    xtst.XTestFakeButtonEvent(connection, 1, 1, 0)
    xtst.XTestFakeButtonEvent(connection, 1, 0, 0)
    x11.XFlush(connection)
    time.sleep(1)
    key = x11.XKeysymToKeycode(connection, XK_RETURN)
    xtst.XTestFakeKeyEvent(connection, key, 1, 0)
    xtst.XTestFakeKeyEvent(connection, key, 0, 0)
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def colour_counts(image):
    counts = {}
    for y in range(image.height):
        for x in range(image.width):
            p = image.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    return sorted(counts.items(), key=lambda item: -item[1])


def box_colours(shot, box):
    """The box's most common colour in the screenshot, its share of the box,
    and the colours that stand out from it (text, the button's edge)."""
    _, x, y, width, height = box
    x, y = max(x, 0), max(y, 0)
    inside = shot.crop(x, y, min(width, shot.width - x), min(height, shot.height - y))
    colours = colour_counts(inside)
    background, share = colours[0][0], colours[0][1] / (inside.width * inside.height)
    contrast = [c for c, n in colours if abs(sum(c) - sum(background)) > 200 and n >= 50]
    return background, share, contrast


def check_box_place(checks, box):
    """The box stands on the game's window: centred across it, a third of
    the way down (where SDL places it beside a window that a window
    manager framed; wine's box is only checked to stand on it)."""
    _, x, y, width, height = box
    wx, wy = WINDOW_AT
    inside = wx <= x and wy <= y and x + width <= wx + 640 and y + height <= wy + 480
    if RUNNER:
        checks.that(inside, "the box stands inside the game's window",
                    f"{width}x{height} at {x},{y}")
        return
    across, down = wx + (640 - width) // 2, wy + (480 - height) // 3
    checks.that(inside and abs(x - across) <= 1 and abs(y - down) <= 1,
                "the box stands inside the game's window, centred across it, a third of the way "
                "down", f"{width}x{height} at {x},{y}; expected at {across},{down}")


def run(game_dir, out_dir, checks):
    for tool in ("Xvfb", "xwd", "xwininfo"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (tools/install-deps.sh test installs it)")
            return SKIPPED
    if ctypes.util.find_library("Xtst") is None:
        print("SKIP: libXtst is not installed")
        return SKIPPED
    server, display = start_x_server()
    try:
        with GameCopy(game_dir, out_dir) as game:
            os.remove(game.path("data/krest.bmp"))
            with open(game.path("data/font.dft"), "r+b") as f:
                f.truncate(100)
            process = game.run(f"1 mouse 320 240\n{QUIT_AT} down Esc\n", headless=False,
                               extra_env={"DISPLAY": display}, wait=False)
            box, deadline = None, time.monotonic() + TIME_LIMIT_S
            while process.poll() is None and time.monotonic() < deadline and box is None:
                time.sleep(0.25)
                box = message_box(display)
            if box is None:
                result = game.finish(process)
                checks.that(False, "a message box stands in front of the game's window",
                            f"none seen; stderr {result.stderr[:300]!r}")
                return
            # The box draws its text some time after it is mapped (under
            # wine on a loaded machine, seconds after).
            _, x, y, width, height = box
            drawn, deadline = None, time.monotonic() + (10 if RUNNER else 60)
            while drawn is None and time.monotonic() < deadline:
                time.sleep(0.25)
                shot = screenshot(display)
                background, share, contrast = box_colours(shot, box)
                if share > 0.5 and contrast:
                    drawn = shot
            images.write_png(os.path.join(out_dir, "damaged-files.png"), shot)
            checks.that(message_box(display) is not None and
                        any(w[3:] == (640, 480) and w[1:3] == WINDOW_AT
                            for w in top_level_windows(display)),
                        f"the box is titled \"{TITLE}\" as the game's window, which stays "
                        "open behind it", f"{top_level_windows(display)}")
            if RUNNER:
                # Wine on an X server without a window manager maps a
                # dialog of a program that has a window of its own but
                # leaves it unpainted (black): its place and title are
                # checked, and the screenshot is kept to look at.
                print(f"damaged-window: under wine the box is "
                      f"{'drawn' if drawn else 'not drawn'} in the screenshot")
            else:
                checks.that(drawn is not None,
                            "the screenshot shows the box: a plain background with text on it",
                            f"{width}x{height} at {x},{y}; background {background} "
                            f"{share:.2f}, contrasting colours {contrast[:3]}")
            print(f"damaged-window: box {width}x{height} at {x},{y}, background {background}, "
                  f"text {contrast[:1]}")
            check_box_place(checks, box)
            # A box still laying itself out on a loaded machine may miss the
            # first click: the button is pressed again until the box goes.
            closing, presses = time.monotonic() + 60, 0
            while message_box(display) is not None and time.monotonic() < closing:
                close_box(display, box)
                presses += 1
                waited = time.monotonic() + 5
                while message_box(display) is not None and time.monotonic() < waited:
                    time.sleep(0.25)
            closed = message_box(display) is None
            checks.that(closed, "the box's button closes it", f"{presses} presses")
            if not closed:
                process.kill()
            result = game.finish(process)
            checks.that(result.exit_code == 0 and result.stats.get("frames") == QUIT_AT,
                        "the game plays on after the box and ends with exit code 0",
                        f"{result.exit_code} {result.stats}")
            # Windows names them with its own separator.
            stderr = result.stderr.replace("\\", "/")
            for line in ("data/krest.bmp", "data/font.dft"):
                checks.that(line in stderr, f"standard error still names {line}", stderr[:300])
    finally:
        server.kill()
        server.wait()
