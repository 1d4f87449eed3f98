"""A lost game: cacos rise fast and spit fires that burst quickly in view
(no skull comes), the health runs down to 0, the game-over picture builds up
frame by frame and the restart prompt follows; Y starts a new game with
"100" and "Очки:0", and N at the next game over ends the program."""

import os

from . import frames as F
from . import layout as L
from .game import GameCopy

SETTINGS = {
    "speed": 3,
    "CacoTimerSpeed": 16,        # about one rising step per frame
    "CacoTime": 100,             # a new caco every six frames
    "CacoNewAtackSpeed": 20,     # a chance to spit in nearly every frame
    "CacoAtackSpeed": 20,
    "FireMoveSpeed": 10,         # a fire bursts some 12 frames after it is spat
    "LostTime": 100000000,       # no skull comes
    "GameOverTime": 250,         # 15 frames per step of the game-over sequence
}
OFFSET = 1
PARK = (400, 100)
EVERY = 5                        # frames between captures until the restart
RESTART = 600                    # Y; the first game is long over by then
AFTER_RESTART = (RESTART + 1, RESTART + 3)
QUIT_FROM = 650                  # N held from here ends the second game
LIMIT = 4000

SCRIPT = f"""\
1 mouse {PARK[0]} {PARK[1]}
{RESTART} down Y
{RESTART + 2} up Y
{QUIT_FROM} down N
"""


def run(game_dir, out_dir, checks):
    captures = (*range(EVERY, RESTART, EVERY), *AFTER_RESTART)
    with GameCopy(game_dir, out_dir) as game:
        game.set_settings(SETTINGS)
        sky = F.Sky(game.path("data"))
        ground = sky.frame(OFFSET)
        result = game.run(SCRIPT, capture=captures, quit_after=LIMIT)
        if not checks.that(sorted(result.captures) == sorted(captures),
                           "every frame asked for is captured",
                           f"last {max(result.captures, default=None)}, exit code {result.exit_code}, "
                           f"stderr {result.stderr[-600:]!r}"):
            return
        first = result.capture(EVERY)
        full_health = F.text_mask(first, L.HEALTH_TEXT)
        new_score = F.text_mask(first, L.SCORE_TEXT)
        checks.that(len(F.glyph_columns(full_health)) == 3 and len(F.glyph_columns(new_score)) == 6,
                    'the game starts with "100" and "Очки:0"')

        # Walk the captures of the first game.
        health_seen, over_at, banners, prompt_at = [], None, {}, None
        for number in range(EVERY, RESTART, EVERY):
            frame = result.capture(number)
            glyphs = L.glyph_count(frame, L.HEALTH_TEXT)
            if not health_seen or health_seen[-1][1] != glyphs:
                health_seen.append((number, glyphs))
            banner = frame.crop(*L.BANNER).lines
            # The game-over view draws no gun; in play it is always there.
            if over_at is None and L.bare(frame, ground, L.gun_at_rest(PARK[0] - 16), 0.0):
                over_at = number
            if over_at is not None:
                banners.setdefault(tuple(banner), number)
                if prompt_at is None and L.glyph_count(frame, L.PROMPT_TEXT) >= 12:
                    prompt_at = number
                    prompt = F.text_mask(frame, L.PROMPT_TEXT)
                    prompt_frame = frame
        print(f"     health text glyphs by frame: {health_seen}")
        counts = [g for _, g in health_seen]
        checks.that(counts[:1] == [3] and counts[-1] == 1 and counts == sorted(counts, reverse=True),
                    'the health runs down from "100" to "0"')
        if not checks.that(over_at is not None, "the game over comes: the gun is gone",
                           f"from frame {over_at}"):
            return
        over = result.capture(over_at)
        checks.that(L.glyph_count(over, L.HEALTH_TEXT) == 1 and
                    not L.bare(over, ground, L.BANNER, 0.0),
                    'the game-over view shows the health "0" and the game-over picture')
        # Seven pictures of the sequence, each shown for a step or more.
        order = sorted(banners.values())
        checks.that(len(banners) == 7, "the game-over picture builds up in seven frames",
                    f"new frames at {order}")
        if not checks.that(prompt_at is not None, "the restart prompt appears"):
            return
        box = F.bounding_box(prompt)
        steps = (prompt_at - over_at) / 15
        checks.that(9.5 <= steps <= 11.7, "the prompt comes eleven steps after the game-over picture",
                    f"frames {over_at} and {prompt_at}")
        checks.that(box[0] >= 140 and box[0] <= 150 and 400 <= box[1] <= 412 and box[2] > 250,
                    "the prompt stands at x 140, y 400, wide as a line of text", f"box {box}")
        checks.that(L.glyph_count(result.capture(RESTART - EVERY), L.PROMPT_TEXT) ==
                    L.glyph_count(prompt_frame, L.PROMPT_TEXT),
                    "the prompt stays until the player answers")

        for number in AFTER_RESTART:
            frame = result.capture(number)
            checks.that(F.text_mask(frame, L.HEALTH_TEXT) == full_health and
                        F.text_mask(frame, L.SCORE_TEXT) == new_score,
                        f'frame {number}: Y started a new game with "100" and "Очки:0"')
            checks.that(L.bare(frame, ground, L.BANNER, 0.0) and
                        L.glyph_count(frame, L.PROMPT_TEXT) == 0,
                        f"frame {number}: no game-over picture and no prompt")
            cx, cy = L.crosshair_for_mouse(*PARK)
            checks.that(L.drawn(frame, ground, L.gun_at_rest(cx)) and
                        L.drawn(frame, ground, L.crosshair(cx, cy)),
                        f"frame {number}: the gun and the crosshair are back")
            checks.that(L.bullets_shown(frame, ground) == [True] * 5, f"frame {number}: five bullets")

        # Keep the telling captures only: each change of the health, each new
        # game-over picture, the prompt, the answer.
        keep = {EVERY, RESTART - EVERY, prompt_at, *order, *AFTER_RESTART,
                *(n for n, _ in health_seen)}
        for number, path in result.captures.items():
            if number not in keep:
                os.remove(path)
        print(f"     kept captures: {sorted(keep)}")

        frames_run = result.stats.get("frames", LIMIT)
        checks.that(QUIT_FROM < frames_run < LIMIT, "N at the next game over ends the program",
                    f"after {frames_run} frames")
        checks.that(result.exit_code == 0 and result.stderr == "",
                    "exit code 0 and nothing on standard error",
                    f"{result.exit_code} {result.stderr[:300]!r}")
