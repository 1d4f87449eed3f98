"""The Windows game played from folders whose names hold letters of many
scripts, with spaces (run under GALLERY_E2E_RUNNER): Cyrillic, accented Latin
and Chinese, each under an English and a Russian system locale, which give
the programs under wine different 8-bit code pages (1252 and 1251). A letter
outside that code page must not stop the game from finding its files: the
settings are read (a scroll speed of its own shows in a captured frame), the
pictures and sounds load (the sky in the first frame, nothing on standard
error), the engine reads its input script and writes its captures and
statistics in the same folder, and Esc ends the program with exit code 0."""

import os
import subprocess

from . import frames as F
from . import newcomer
from .game import GameCopy

FOLDER_NAMES = ("Небо Gallery", "Café", "天空 游戏")
# What the system locale is taken from under wine; each must exist as a
# locale of this machine, or wine cannot even name the folder.
LOCALES = ("en_US.UTF-8", "ru_RU.UTF-8")

SPEED = 3  # neither the shipped 2 nor the default 300
SCRIPT = """\
1 mouse 320 240
2 down Right
12 up Right
14 down Esc
"""
SCROLLED_FRAME = 12
SCROLLED_OFFSET = newcomer.START_OFFSET - SPEED * (SCROLLED_FRAME - 2)
# Offsets near the one expected, and those of the shipped speed, of the
# default speed (the panorama's right end at once) and of no scrolling.
CANDIDATE_OFFSETS = sorted({*range(SCROLLED_OFFSET - 5, SCROLLED_OFFSET + 6),
                            newcomer.offset_after(right_frames=SCROLLED_FRAME - 2), -384,
                            newcomer.START_OFFSET})


def installed_locales():
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return {name.lower().replace("utf-8", "utf8") for name in listed}


def play(game_dir, captures, checks, sky, folder_name, locale):
    what = f'"{folder_name}" under {locale}'
    with GameCopy(game_dir, captures, folder_name=folder_name) as game:
        game.set_settings({"speed": SPEED})
        result = game.run(SCRIPT, capture=(1, SCROLLED_FRAME), quit_after=200,
                          extra_env={"LANG": locale, "LC_ALL": locale})
    checks.that(result.exit_code == 0 and result.stderr == "",
                f"{what}: Esc ends the game with exit code 0 and nothing on standard error",
                f"{result.exit_code} {result.stderr[:300]!r}")
    checks.that(result.stats.get("frames") == 14, f"{what}: the input script is played",
                f"{result.stats}")
    if not checks.that(sorted(result.captures) == [1, SCROLLED_FRAME],
                       f"{what}: the frames asked for are captured", f"{sorted(result.captures)}"):
        return
    newcomer.check_first_frame(checks, result.capture(1), sky)
    offset, share = sky.best_offset(result.capture(SCROLLED_FRAME), (0, 245, 640, 150),
                                    CANDIDATE_OFFSETS)
    checks.that(offset == SCROLLED_OFFSET and share < 0.15,
                f"{what}: setup.ini is read (10 frames at speed {SPEED} scroll the view "
                f"to {SCROLLED_OFFSET})", f"seen {offset}, {share:.3f} differing")


def run(game_dir, out_dir, checks):
    missing = [name for name in LOCALES
               if name.lower().replace("utf-8", "utf8") not in installed_locales()]
    if not checks.that(not missing, "the locales the runs need exist",
                       f"missing {missing}: tools/install-deps.sh test makes them"):
        return
    sky = F.Sky(os.path.join(game_dir, "data"))
    for locale in LOCALES:
        for folder_name in FOLDER_NAMES:
            captures = os.path.join(out_dir, locale, folder_name)
            play(game_dir, captures, checks, sky, folder_name, locale)
