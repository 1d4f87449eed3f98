"""A fight: cacos appear fast and stand still (they neither move nor
attack, and no skull comes), a burst of five shots across the band where
they rise scores, leaves death animations and empties the gun, and a reload
brings the five bullets back."""

from . import frames as F
from . import layout as L
from .game import GameCopy

SETTINGS = {
    "speed": 0,                      # nothing moves, the view does not scroll
    "CacoTime": 10,                  # a new caco every 10 ms: some 160 before the first shot
    "CacoNewAtackSpeed": 100000000,  # no caco attacks within the run
    "LostTime": 100000000,           # no skull comes
    "SkullNewAtackSpeed": 100000000,
    "CacoScore": 10,
}
OFFSET = 1
PARK = (400, 100)                # the mouse between shots: gun and crosshair off the ground
SHOTS = [(100, 400), (150, 400), (200, 400), (250, 400), (300, 400)]
FIRST_SHOT, SHOT_GAP = 100, 30   # frames; a shot cycle takes about 23
AFTER_SHOT = 3                   # frames from a shot to its capture
# Below the shots, from the hills down, left of the parked gun.
GROUND = (0, 330, 370, 150)
EMPTY, RELOAD, RELOADED, END = 240, 250, 256, 260


def in_rect(x, y, rect):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def script():
    lines = [f"1 mouse {PARK[0]} {PARK[1]}"]
    for k, (x, y) in enumerate(SHOTS):
        f = FIRST_SHOT + k * SHOT_GAP
        lines += [f"{f} mouse {x} {y}", f"{f} left 1", f"{f + 1} left 0",
                  f"{f + 2} mouse {PARK[0]} {PARK[1]}"]
    lines += [f"{RELOAD} right 1", f"{RELOAD + 1} right 0", f"{END} down Esc"]
    return "\n".join(lines) + "\n"


def shot_frames():
    return [FIRST_SHOT + k * SHOT_GAP + AFTER_SHOT for k in range(len(SHOTS))]


def run(game_dir, out_dir, checks):
    before = FIRST_SHOT - 1
    captures = (before, *shot_frames(), EMPTY, RELOADED)
    with GameCopy(game_dir, out_dir) as game:
        game.set_settings(SETTINGS)
        sky = F.Sky(game.path("data"))
        ground = sky.frame(OFFSET)
        result = game.run(script(), capture=captures, quit_after=1000)
        if not checks.that(sorted(result.captures) == sorted(captures),
                           "every frame asked for is captured", f"{sorted(result.captures)}"):
            return
        start = result.capture(before)
        # Cacos rise from behind the hills; their tops show above them.
        above_hills = (0, 295, 640, 50)
        clear = lambda x, y: not sky.near_is_opaque(x, y, OFFSET)
        share = F.share_differing(start, ground, above_hills, where=clear)
        checks.that(share > 0.05, "cacos have appeared above the hills before the first shot",
                    f"{share:.3f} of the clear sky there differs")
        # Dead cacos play their animation over the hills, where the living
        # ones stay hidden behind the near sky layer.
        def behind_near_sky(x, y):
            return sky.near_is_opaque(x, y, OFFSET)

        def on_ground(x, y):
            return behind_near_sky(x, y) and not (
                in_rect(x, y, L.HEAD) or in_rect(x, y, L.HEALTH_TEXT))
        checks.that(F.share_differing(start, ground, GROUND, where=on_ground) == 0.0,
                    "nothing drawn over the ground yet")
        checks.that(L.bullets_shown(start, ground) == [True] * 5, "five bullets before the burst")
        start_score = F.text_mask(start, L.SCORE_TEXT)
        checks.that(len(F.glyph_columns(start_score)) == 6, 'the score is "Очки:0" before the burst')

        previous_score, scoring, with_death = start_score, 0, 0
        for k, number in enumerate(shot_frames()):
            frame = result.capture(number)
            left = 4 - k
            shown = L.bullets_shown(frame, ground)
            checks.that(shown == [n <= left for n in range(1, 6)],
                        f"after shot {k + 1}: {left} bullets left", f"{shown}")
            score = F.text_mask(frame, L.SCORE_TEXT)
            # Against the frame before the burst, so that the status display
            # drawn there stays out of the count.
            death = F.share_differing(frame, start, GROUND, where=behind_near_sky)
            print(f"     shot {k + 1}: score {'changed' if score != previous_score else 'kept'}, "
                  f"{death:.3f} of the ground covered")
            if score != previous_score:
                scoring += 1
                with_death += death > 0.002
            previous_score = score
        # Each shot lands among dozens of cacos.
        checks.that(scoring >= 3, "most shots of the burst score", f"{scoring} of 5")
        checks.that(with_death == scoring, "every scoring shot leaves a death animation on the ground",
                    f"{with_death} of {scoring}")

        empty = result.capture(EMPTY)
        score = F.text_mask(empty, L.SCORE_TEXT)
        checks.that(score != start_score and len(F.glyph_columns(score)) >= 7,
                    "the burst scored: the score text has changed and grown",
                    f"{len(F.glyph_columns(score))} glyphs")
        checks.that(L.bullets_shown(empty, ground) == [False] * 5, "the gun is empty after five shots")
        reloaded = result.capture(RELOADED)
        checks.that(L.bullets_shown(reloaded, ground) == [True] * 5, "a reload restores five bullets")
        checks.that(F.text_mask(reloaded, L.SCORE_TEXT) == score, "the reload leaves the score")
        checks.that(result.exit_code == 0 and result.stderr == "",
                    "Esc ends the fight with exit code 0 and nothing on standard error",
                    f"{result.exit_code} {result.stderr[:300]!r}")
