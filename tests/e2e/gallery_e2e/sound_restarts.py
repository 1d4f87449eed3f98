"""A window on a virtual X display with the sound on, music included, as a
player has it: SDL's disk driver writes the sound to a regular file. Fast
games are lost one after another and Y at each restart prompt starts a new
one, three times or more; then Esc ends the program, with exit code 0 and
nothing on standard error but the disk driver's notice. Every start of the
tune (at the first frame and at each new game) goes through the music
route, which on Windows once crashed the game at the first new game."""

import os
import re

from . import layout as L
from .game import GameCopy, native_path
from .lost_game import SETTINGS as LOST_GAME_SETTINGS
from .window import SKIPPED, start_x_server, tool_missing

SETTINGS = {
    **LOST_GAME_SETTINGS,
    "speed": 8,            # cacos rise fast: a game lasts some 80 to 250 steps
    "GameOverTime": 16,    # a frame for each step of the game-over sequence
    "sound": 1,
    "Music": 1,
}
PARK = (400, 100)
EVERY = 10                 # steps between captures (a lost game shows "0" for 12 or more)
QUIT_AT = 900              # Esc: 15 seconds at 60 steps a second (some 6 games)
RESTARTS = 3               # at least
# Y, held for two frames, every 20 frames: at a prompt it starts a new
# game, in play it does nothing.
SCRIPT = f"1 mouse {PARK[0]} {PARK[1]}\n" + "".join(
    f"{frame} down Y\n{frame + 2} up Y\n" for frame in range(40, QUIT_AT - 20, 20)) + \
    f"{QUIT_AT} down Esc\n"
# What SDL's disk driver says on standard error when it starts.
DISK_DRIVER_NOTICE = re.compile(r"^CRITICAL: +(You are using the SDL disk i/o audio driver!|"
                                r"Writing to file \[.*\]\.)$")
BYTES_PER_SECOND = 44100 * 4


def run(game_dir, out_dir, checks):
    if tool_missing("Xvfb"):
        return SKIPPED
    server, display = start_x_server()
    try:
        with GameCopy(game_dir, out_dir) as game:
            game.set_settings(SETTINGS)
            sound_file = os.path.join(game.top, "sound.raw")
            captures = range(EVERY, QUIT_AT, EVERY)
            result = game.run(SCRIPT, capture=captures, headless=False, extra_env={
                "DISPLAY": display, "SDL_AUDIODRIVER": "disk",
                "SDL_DISKAUDIOFILE": native_path(sound_file, game.runner)})
            other_lines = [line for line in result.stderr_lines()
                           if not DISK_DRIVER_NOTICE.match(line)]
            frames = result.stats.get("frames")
            # Every step is captured, shown or not (a loaded machine shows
            # fewer frames than the game makes steps): all of them up to Esc.
            if not checks.that(result.exit_code == 0 and not other_lines and
                               sorted(result.captures) == list(captures),
                               f"the window runs with sound until Esc at step {QUIT_AT}, "
                               "exit code 0, nothing on standard error but the disk driver's "
                               "notice",
                               f"exit code {result.exit_code}, {frames} frames shown, last capture "
                               f"{max(result.captures, default=None)}, stderr "
                               f"{result.stderr[-600:]!r}"):
                return
            # A new game: the health back at "100" after a lost game's "0".
            health = [L.glyph_count(result.capture(n), L.HEALTH_TEXT)
                      for n in sorted(result.captures)]
            restarts, lost = 0, False
            for glyphs in health:
                lost = lost or glyphs == 1
                if lost and glyphs == 3:
                    restarts, lost = restarts + 1, False
            checks.that(restarts >= RESTARTS,
                        f"Y at the restart prompt started a new game {RESTARTS} times or more",
                        f"{restarts} new games in {len(health)} captures; the health's digits "
                        f"by capture: {''.join(str(g) for g in health)}")
            heard = os.path.getsize(sound_file) if os.path.exists(sound_file) else 0
            with open(sound_file, "rb") as f:
                first_second = f.read(BYTES_PER_SECOND)
            checks.that(heard >= BYTES_PER_SECOND * QUIT_AT // 60 * 3 // 4 and
                        first_second.strip(b"\0") != b"",
                        "the sound device played all along, and sounded from the first second",
                        f"{heard / BYTES_PER_SECOND:.1f} s of sound written in "
                        f"{QUIT_AT / 60:.0f} s of frames")
            for path in result.captures.values():
                os.remove(path)
    finally:
        server.kill()
        server.wait()
