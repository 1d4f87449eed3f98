"""Runs in a real window on a virtual X display: the screenshot taken from
the X server shows the game's frame in the window, the window carries the
game's icon (on Linux the engine's own when the game folder has none; on
Windows the executable's, with or without icon.bmp), and Esc ends the
program as it does headless."""

import ctypes
import ctypes.util
import math
import os
import re
import shutil
import subprocess
import sys
import time

from . import frames as F
from . import images
from . import layout as L
from .game import RUNNER, TIME_LIMIT_S, GameCopy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import x_server  # noqa: E402  (the tests' shared X server start)

SCREEN = (800, 600)
WINDOW_AT = (80, 60)  # a 640x480 window is centred on the screen
QUIT_AT = 300         # frames: five seconds at 60 frames a second
SKIPPED = 77


def tool_missing(*tools):
    """True, after saying so, when one of the X tools is not installed."""
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed (tools/install-deps.sh test installs it)")
            return True
    return False


def start_x_server(size=SCREEN):
    """An X server of the session's own, on a display no other server of the
    machine holds (tests/support/x_server.py): (the process, ":N")."""
    try:
        return x_server.start(size)
    except RuntimeError as error:
        raise AssertionError(str(error)) from None


def screenshot(display, attempts=5):
    """The whole screen. xwd walks every window for its colours, and fails on
    one that goes away meanwhile (wine makes and drops windows of its own
    while a program starts): such a failure is tried again."""
    for attempt in range(attempts):
        dump = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                              capture_output=True)
        if dump.returncode == 0:
            return images.read_xwd(dump.stdout)
        time.sleep(0.2)
    raise AssertionError(f"xwd could not take a screenshot of {display} in {attempts} attempts: "
                         f"{dump.stderr.decode(errors='replace').strip()}")


def window_icon(display):
    """The icon the X server holds for the game's window (the one top-level
    window of the display), as (width, height, [0xAARRGGBB, ...]), or None."""
    tree = subprocess.run(["xwininfo", "-root", "-children", "-display", display],
                          capture_output=True, text=True).stdout
    for line in tree.splitlines():
        words = line.split()
        if not words or not words[0].startswith("0x"):
            continue
        found = subprocess.run(["xprop", "-display", display, "-id", words[0],
                                "-f", "_NET_WM_ICON", "32c", " = $0+", "_NET_WM_ICON"],
                               capture_output=True, text=True).stdout
        if " = " in found:
            values = [int(v) for v in found.split(" = ", 1)[1].replace("\n", "").split(",")]
            width, height = values[0], values[1]
            return width, height, values[2:2 + width * height]
    return None


def icon_file(path):
    """icon.bmp of the game folder as (width, height, [0xAARRGGBB, ...])."""
    width, height, rows = images.read_bmp32(path)
    return width, height, [a << 24 | r << 16 | g << 8 | b for row in rows for r, g, b, a in row]


def check_icon(checks, icon, expected, what):
    if expected is None:
        checks.that(icon is not None and icon[:2] == (32, 32) and
                    any(p >> 24 == 255 for p in icon[2]),
                    f"the window shows {what}", f"{icon[:2] if icon else None}")
        return
    checks.that(icon is not None and icon[:2] == expected[:2] and icon[2] == expected[2],
                f"the window shows {what}",
                f"{icon[:2] if icon else None} against {expected[:2]}, "
                f"{sum(a != b for a, b in zip(icon[2], expected[2])) if icon else '-'} "
                "pixels differing")


def run_without_icon(game, display, checks):
    """The game folder without icon.bmp, and with a damaged one: the window
    has the engine's own icon (on Windows still the program's) and the game
    runs as before. Returns that icon as the X server holds it."""
    damaged = b"BM" + bytes(range(256)) * 8
    for what, damage in (("a damaged icon.bmp", damaged), ("no icon.bmp", None)):
        # The Windows game folder has none to begin with.
        if os.path.exists(game.path("icon.bmp")):
            os.remove(game.path("icon.bmp"))
        if damage is not None:
            with open(game.path("icon.bmp"), "wb") as f:
                f.write(damage)
        process = game.run("1 mouse 320 240\n180 down Esc\n", headless=False,
                           extra_env={"DISPLAY": display}, wait=False)
        # Looked for as long as the game runs (its 180 frames take three
        # seconds or more), however long a loaded machine takes to start it.
        deadline, icon = time.monotonic() + TIME_LIMIT_S, None
        while process.poll() is None and time.monotonic() < deadline and icon is None:
            time.sleep(0.25)
            icon = window_icon(display)
        # On Windows the program's icon is its executable's resource, so it
        # does not depend on the file; elsewhere the engine shows its own.
        shown = "an icon" if RUNNER else "the engine's own icon"
        check_icon(checks, icon, None, f"{shown} with {what} in the game folder")
        result = game.finish(process)
        checks.that(result.exit_code == 0 and result.stderr == "",
                    f"with {what} the game runs as before, nothing on standard error",
                    f"{result.exit_code} {result.stderr[:300]!r}")
    return icon


def run(game_dir, out_dir, checks):
    if tool_missing("Xvfb", "xwd", "xwininfo", "xprop"):
        return SKIPPED
    server, display = start_x_server()
    try:
        with GameCopy(game_dir, out_dir) as game:
            sky = F.Sky(game.path("data"))
            ground = sky.frame(1)
            process = game.run(f"1 mouse 320 240\n{QUIT_AT} down Esc\n", headless=False,
                               extra_env={"DISPLAY": display}, wait=False)
            # Screenshots until one shows the game, for as long as it runs: its
            # QUIT_AT frames last five seconds or more, however long a loaded
            # machine takes to start it.
            # The icon is read before each screenshot as well: on a loaded
            # machine the run may be over by the time the screenshot that
            # shows it has been taken and searched.
            shot, screen, icon = None, None, None
            deadline = time.monotonic() + TIME_LIMIT_S
            while process.poll() is None and time.monotonic() < deadline:
                time.sleep(0.25)
                icon = window_icon(display) or icon
                screen = screenshot(display)
                window = screen.crop(*WINDOW_AT, 640, 480)
                if L.glyph_count(window, L.HEALTH_TEXT) == 3:
                    shot = screen
                    icon = window_icon(display) or icon
                    break
            result = game.finish(process)
            if shot is None:
                if screen is not None:
                    images.write_png(os.path.join(out_dir, "screen.png"), screen)
                checks.that(False, "the X screen shows the game's window while it runs",
                            f"not in any screenshot; stderr {result.stderr[:300]!r}")
                return
            if RUNNER:
                # Wine hands the X server its own 32x32 rendering of the
                # window's icon: it is compared with the engine's own below.
                check_icon(checks, icon, None, "an icon")
            else:
                check_icon(checks, icon, icon_file(game.path("icon.bmp")),
                           "the game's icon (icon.bmp beside the program)")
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
            icon_without_file = run_without_icon(game, display, checks)
            if RUNNER:
                checks.that(icon is not None and icon == icon_without_file,
                            "the window shows the program's icon (its executable's resource) "
                            "with or without icon.bmp",
                            f"{icon[:2] if icon else None} and "
                            f"{icon_without_file[:2] if icon_without_file else None}, "
                            f"{sum(a != b for a, b in zip(icon[2], icon_without_file[2])) if icon and icon_without_file else '-'} "
                            "pixels differing")
    finally:
        server.kill()
        server.wait()


# A display scaled to 150 % (wine-run.sh --dpi 144): the window is sized for
# that scale, the frame fills it, and the pointer aims where it points.
SCALED_SCREEN = (1280, 1024)
SCALE = 1.5
# The scaled run's frames: ten seconds, for a loaded machine where the
# pointer's move takes seconds to reach a frame that a screenshot shows.
SCALED_QUIT_AT = 600
AIM = (160, 120)


def game_window_geometry(display):
    """(x, y, width, height) of the largest top-level window, the game's."""
    tree = subprocess.run(["xwininfo", "-root", "-children", "-display", display],
                          capture_output=True, text=True).stdout
    found = []
    for line in tree.splitlines():
        sizes = re.findall(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
        if line.strip().startswith("0x") and sizes:
            width, height, x, y = (int(n) for n in sizes[0])
            found.append((width * height, (x, y, width, height)))
    return max(found)[1] if found else None


def warp_pointer(display, x, y):
    """Moves the X pointer to (x, y) of the screen, as a player's mouse would
    (through libX11, which xwininfo brings)."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + \
        [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError(f"cannot open the X display {display}")
    xlib.XWarpPointer(connection, 0, xlib.XDefaultRootWindow(connection), 0, 0, 0, 0, x, y)
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


def scaled_down(picture, factor):
    """The 640x480 frame back from a picture scaled up by factor."""
    def sample(n, limit):
        return min(limit - 1, int((n + 0.5) * factor))
    rows = [[picture.pixel(sample(x, picture.width), sample(y, picture.height)) for x in range(640)]
            for y in range(480)]
    return images.Image.from_pixels(640, 480, rows)


def run_scaled(game_dir, out_dir, checks):
    if tool_missing("Xvfb", "xwd", "xwininfo"):
        return SKIPPED
    server, display = start_x_server(SCALED_SCREEN)
    try:
        with GameCopy(game_dir, out_dir) as game:
            sky = F.Sky(game.path("data"))
            ground = sky.frame(1)
            cx, cy = L.crosshair_for_mouse(*AIM)

            def follows(frame):
                return (L.drawn(frame, ground, L.crosshair(cx, cy)) and
                        L.drawn(frame, ground, L.gun_at_rest(cx)))

            # The real pointer, not the script, aims: at (160, 120) of the frame.
            # A loaded machine takes a while to bring the pointer's move to the
            # game: the screenshots go on until the frame shows it or the run ends.
            process = game.run(f"{SCALED_QUIT_AT} down Esc\n", headless=False,
                               extra_env={"DISPLAY": display}, wait=False)
            shown, aimed_at, deadline = None, None, time.monotonic() + TIME_LIMIT_S
            while (process.poll() is None and time.monotonic() < deadline and
                   (shown is None or not follows(shown[1]))):
                time.sleep(0.25)
                geometry = game_window_geometry(display)
                if geometry is None or geometry[2] < 100:
                    continue
                x, y, width, height = geometry
                warp_pointer(display, x + round(AIM[0] * width / 640),
                             y + round(AIM[1] * height / 480))
                aimed_at = aimed_at or time.monotonic()
                if time.monotonic() - aimed_at < 0.5:
                    continue
                window = screenshot(display).crop(x, y, width, height)
                frame = scaled_down(window, width / 640)
                if L.glyph_count(frame, L.HEALTH_TEXT) == 3:
                    shown = window, frame
            result = game.finish(process)
            if not checks.that(shown is not None, "the X screen shows the game's window",
                               f"not in any screenshot; stderr {result.stderr[:300]!r}"):
                return
            window, frame = shown
            images.write_png(os.path.join(out_dir, "window.png"), window)
            expected = (round(640 * SCALE), round(480 * SCALE))
            checks.that((window.width, window.height) == expected,
                        f"at 150 % the window is {expected[0]}x{expected[1]}",
                        f"{window.width}x{window.height}")
            offset, share = sky.best_offset(frame, (0, 245, 640, 150), range(-10, 10))
            checks.that(L.glyph_count(frame, L.SCORE_TEXT) == 6 and
                        L.bullets_shown(frame, ground) == [True] * 5 and offset == 1 and
                        share < 0.1,
                        "the frame fills the window: the score, five bullets and the sky at the "
                        "start view", f"offset {offset}, {share:.3f} differing")
            checks.that(follows(frame),
                        f"the crosshair and the gun follow the pointer to {AIM} of the frame")
            checks.that(result.exit_code == 0 and result.stderr == "",
                        "Esc ends the scaled run with exit code 0 and nothing on standard error",
                        f"{result.exit_code} {result.stderr[:300]!r}")
    finally:
        server.kill()
        server.wait()


# Fullscreen on an X display without a window manager (a kiosk, a game-mode
# session): nobody but the game moves or sizes its window there. F11 covers
# the 1280x720 screen with the picture scaled by 1.5 to 960x720 between
# 160-pixel bars; Alt+Enter gives back the 640x480 window where it was.
WIDE_SCREEN = (1280, 720)
FULL_PICTURE = (160, 0, 960, 720)
WIDE_WINDOW_AT = (320, 120)
XK = {"F11": 0xFFC8, "Alt_L": 0xFFE9, "Return": 0xFF0D, "Escape": 0xFF1B}
SWITCH_TIME_S = 20  # without a window manager the switch is at once; a loaded machine is slow


def press_keys(display, *names):
    """Presses the keys in order and releases them the other way round, as a
    player's Alt+Enter (through the X test extension)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError(f"cannot open the X display {display}")
    codes = [x11.XKeysymToKeycode(connection, XK[name]) for name in names]
    for code in codes:
        xtst.XTestFakeKeyEvent(connection, code, 1, 0)
        x11.XSync(connection, 0)
        time.sleep(0.05)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(connection, code, 0, 0)
        x11.XSync(connection, 0)
    x11.XCloseDisplay(connection)


def whole_frame_problems(frame, sky):
    """What is missing from a 640x480 frame of the start view with no
    enemies: each corner's part of the picture and the sky between them."""
    ground = sky.frame(1)
    problems = []
    if L.glyph_count(frame, L.SCORE_TEXT) != 6:
        problems.append("no score at the top left")
    if L.glyph_count(frame, L.HEALTH_TEXT) != 3 or not L.drawn(frame, ground, L.HEAD, 0.3):
        problems.append("no head and health at the bottom left")
    if L.bullets_shown(frame, ground) != [True] * 5:
        problems.append("not five bullets at the bottom right")
    top_right = (440, 40, 200, 170)
    if not L.bare(frame, ground, top_right, 0.05):
        problems.append("not the sky at the top right")
    offset, share = sky.best_offset(frame, (0, 40, 640, 350), range(-10, 10))
    if offset != 1 or share > 0.1:
        problems.append(f"not the sky of the start view (offset {offset}, {share:.3f} differing)")
    return problems


def black_outside(shot, rect, step=4):
    """The pixels of the screen outside rect that are not black, sampled."""
    x0, y0, w, h = rect
    return [(x, y) for y in range(0, shot.height, step) for x in range(0, shot.width, step)
            if not (x0 <= x < x0 + w and y0 <= y < y0 + h) and shot.pixel(x, y) != (0, 0, 0)]


def edges_problems(shot, rect):
    """The picture's left and right edges where rect says, on rows of sky
    and of ground: the picture lit just inside them, black just outside.
    (The frame's first column is black: the sky starts at x = 1.)"""
    x0, y0, w, h = rect
    scale = w / 640
    problems = []
    for y in (y0 + h // 4, y0 + h * 9 // 10):
        for inside, outside in ((x0 + math.ceil(2 * scale), x0 - 1), (x0 + w - 1, x0 + w)):
            lit = sum(shot.pixel(inside, y)) >= 60
            dark = not 0 <= outside < shot.width or shot.pixel(outside, y) == (0, 0, 0)
            if not (lit and dark):
                problems.append(f"edge at x {inside}, y {y}: {shot.pixel(inside, y)} inside, "
                                f"{shot.pixel(outside, y) if 0 <= outside < shot.width else '-'} "
                                "outside")
    return problems


def picture_problems(shot, rect, sky):
    """What is wrong with the screen for the game's picture to stand whole
    in rect (scaled from 640x480) with black all around it."""
    x, y, w, h = rect
    problems = edges_problems(shot, rect)
    lit = black_outside(shot, rect)
    if lit:
        problems.append(f"{len(lit)} lit pixels outside the picture, the first at {lit[0]}")
    frame = shot.crop(x, y, w, h)
    if w != 640:
        frame = scaled_down(frame, w / 640)
    return problems + whole_frame_problems(frame, sky)


def wait_for_picture(process, display, rect, sky):
    """Screenshots until one shows the whole picture in rect, for
    SWITCH_TIME_S at most: (screenshot, the problems of the last one)."""
    deadline = time.monotonic() + SWITCH_TIME_S
    while True:
        shot = screenshot(display)
        problems = picture_problems(shot, rect, sky)
        if not problems or process.poll() is not None or time.monotonic() > deadline:
            return shot, problems
        time.sleep(0.2)


def run_fullscreen(game_dir, out_dir, checks):
    if tool_missing("Xvfb", "xwd", "xwininfo"):
        return SKIPPED
    if ctypes.util.find_library("Xtst") is None:
        print("SKIP: libXtst is not installed")
        return SKIPPED
    server, display = start_x_server(WIDE_SCREEN)
    try:
        with GameCopy(game_dir, out_dir) as game:
            # No enemy comes in the run's minutes: every frame is the same.
            game.set_settings({"CacoTime": 3600000, "LostTime": 3600000})
            sky = F.Sky(game.path("data"))
            # The game runs until Esc, pressed on the keyboard below.
            process = game.run("1 mouse 320 240\n", headless=False,
                               extra_env={"DISPLAY": display}, wait=False)
            try:
                window = (*WIDE_WINDOW_AT, 640, 480)
                deadline = time.monotonic() + TIME_LIMIT_S
                while process.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.25)
                    if game_window_geometry(display) == window:
                        break
                shot, problems = wait_for_picture(process, display, window, sky)
                images.write_png(os.path.join(out_dir, "window.png"), shot)
                if not checks.that(not problems, "the 640x480 window shows the whole picture",
                                   "; ".join(problems)):
                    return
                steps = ((("F11",), FULL_PICTURE, "fullscreen.png",
                          "F11: the picture fills the screen's height, whole, between black "
                          "bars", (0, 0, *WIDE_SCREEN)),
                         (("Alt_L", "Return"), window, "window-again.png",
                          "Alt+Enter: the 640x480 window again, where it was, the whole picture "
                          "in it", window))
                for keys, rect, name, what, geometry in steps:
                    press_keys(display, *keys)
                    shot, problems = wait_for_picture(process, display, rect, sky)
                    images.write_png(os.path.join(out_dir, name), shot)
                    placed = game_window_geometry(display)
                    checks.that(not problems and placed == geometry, what,
                                "; ".join([f"window {placed}"] + problems))
            finally:
                if process.poll() is None:
                    press_keys(display, "Escape")
                result = game.finish(process)
            checks.that(result.exit_code == 0 and result.stderr == "",
                        "Esc ends the run with exit code 0 and nothing on standard error",
                        f"{result.exit_code} {result.stderr[:300]!r}")
    finally:
        server.kill()
        server.wait()
