"""A newcomer's session with the shipped settings: the first frame shows the
whole play view, the crosshair follows the mouse, the arrows scroll the
panorama to its ends and Esc ends the program quietly."""

from . import frames as F
from . import layout as L
from .game import GameCopy

START_OFFSET = 1  # the view offset of a new game
SPEED = 2         # pixels per frame of scrolling in the shipped settings

SCRIPT = """\
1 mouse 320 240
5 mouse 250 150
# right arrow for 40 frames, then the left for 20
10 down Right
50 up Right
60 down Left
80 up Left
# left until the panorama stops at its left end, right until its right end
90 down Left
200 up Left
210 down Right
420 up Right
440 down Esc
"""
CAPTURES = (1, 8, 50, 80, 200, 420)


def offset_after(right_frames=0, left_frames=0, start=START_OFFSET):
    return start - SPEED * right_frames + SPEED * left_frames


def check_first_frame(checks, frame, sky):
    ground = sky.frame(START_OFFSET)
    far_only = sky.frame(START_OFFSET, layers=("far",))
    # Above the status display and below the crosshair: sky and ruins.
    region = (0, 245, 640, 150)
    near = lambda x, y: sky.near_is_opaque(x, y, START_OFFSET)
    far = lambda x, y: not near(x, y)
    checks.that(F.share_differing(frame, ground, region, where=far) == 0.0,
                "first frame: the far sky layer shows where the near one is clear")
    checks.that(F.share_differing(frame, ground, region, where=near) == 0.0 and
                F.share_differing(frame, far_only, region, where=near) > 0.5,
                "first frame: the near sky layer (hills and ruins) is drawn over the far one")
    checks.that(L.drawn(frame, ground, L.HEAD, 0.3), "first frame: the head")
    health = F.text_mask(frame, L.HEALTH_TEXT)
    box = F.bounding_box(health)
    checks.that(len(F.glyph_columns(health)) == 3 and box and 72 <= box[0] <= 82,
                'first frame: the health "100" (three glyphs from x 72)', f"box {box}")
    shown = L.bullets_shown(frame, ground)
    checks.that(shown == [True] * 5 and L.bare(frame, ground, (484, 399, 24, 80)),
                "first frame: five bullets and no sixth", f"{shown}")
    score = F.text_mask(frame, L.SCORE_TEXT)
    box = F.bounding_box(score)
    checks.that(len(F.glyph_columns(score)) == 6 and box and box[0] <= 8 and box[1] <= 14,
                'first frame: the score "Очки:0" (six glyphs at the top left)', f"box {box}")
    cx, cy = L.crosshair_for_mouse(320, 240)
    checks.that(L.drawn(frame, ground, L.crosshair(cx, cy)), "first frame: the crosshair at the mouse")
    checks.that(L.drawn(frame, ground, L.gun_at_rest(cx)), "first frame: the gun below the crosshair")
    checks.that(L.bare(frame, ground, L.UPPER_SKY, 0.0), "first frame: nothing else in the upper sky")
    return health, score


def play_from(folder, captures, checks, what):
    """A copy of the game folder started and ended at once: its first frame
    is the newcomer's, and it ends with exit code 0 and nothing said."""
    with GameCopy(folder, captures) as game:
        result = game.run("1 mouse 320 240\n20 down Esc\n", capture=(1,))
        if checks.that(1 in result.captures, f"{what} shows its first frame",
                       f"{result.stderr[:300]!r}"):
            check_first_frame(checks, result.capture(1), F.Sky(game.path("data")))
        checks.that(result.exit_code == 0 and result.stderr == "",
                    f"{what} ends at Esc with exit code 0 and nothing on standard error",
                    f"{result.exit_code} {result.stderr[:300]!r}")


def check_scrolling(checks, run, sky):
    cases = [
        (50, offset_after(right_frames=40), "40 frames of the right arrow"),
        (80, offset_after(right_frames=40, left_frames=20), "then 20 of the left arrow"),
        (200, START_OFFSET, "the left arrow held: the panorama stops at its left end"),
        (420, -384, "the right arrow held: the panorama stops at its right end, "
                    "its last column at the screen's right edge"),
    ]
    region = (0, 245, 640, 150)
    for frame_number, expected, what in cases:
        offset, share = sky.best_offset(run.capture(frame_number), region, range(-400, 40))
        # Cacos rising through the region cover some of it by now.
        checks.that(offset == expected and share < 0.15,
                    f"frame {frame_number}: {what} (view offset {expected})",
                    f"seen {offset}, {share:.3f} differing")


def run(game_dir, out_dir, checks):
    with GameCopy(game_dir, out_dir) as game:
        sky = F.Sky(game.path("data"))
        result = game.run(SCRIPT, capture=CAPTURES, quit_after=2000)
        if not checks.that(sorted(result.captures) == sorted(CAPTURES), "every frame asked for is captured",
                           f"{sorted(result.captures)}"):
            return
        check_first_frame(checks, result.capture(1), sky)
        moved = result.capture(8)
        ground = sky.frame(START_OFFSET)
        cx, cy = L.crosshair_for_mouse(250, 150)
        checks.that(L.drawn(moved, ground, L.crosshair(cx, cy)) and
                    L.bare(moved, ground, L.crosshair(*L.crosshair_for_mouse(320, 240)), 0.0) and
                    L.drawn(moved, ground, L.gun_at_rest(cx)),
                    "the crosshair and the gun follow the mouse")
        check_scrolling(checks, result, sky)
        checks.that(result.exit_code == 0, "Esc ends the program with exit code 0", f"{result.exit_code}")
        checks.that(result.stderr == "", "nothing on standard error", repr(result.stderr[:300]))
        checks.that(result.stats.get("frames") == 440, "the run ends in the frame of Esc",
                    f"{result.stats}")

        # The same start without captures, for the engine's own timing.
        timed = game.run("1 mouse 320 240\n600 down Esc\n")
        print(f"timing: first frame after {timed.stats.get('first_frame_ms')} ms, "
              f"{timed.stats.get('fps')} frames per second headless, "
              f"{timed.stats.get('frames')} frames")
        checks.that(timed.exit_code == 0 and timed.stats.get("frames") == 600,
                    "a run without captures ends at Esc too", f"{timed.stats}")
