"""The game played with a gamepad alone, through the input script's virtual
pad: the stick aims (slowly near its middle, 21 pixels a frame at full
tilt), the right trigger and A fire, X and the left trigger reload, the
shoulders and the D-pad scroll the panorama to both ends, Back quits only
when held for a second; and in a lost game, A starts a new game and B ends
the program at the next game over. Pulled out and plugged in again, the
pad still plays. The script's pad reaches the game through a mapping SDL is
given for its raw buttons, axes and hat, which are not in SDL's order; and a
joystick plugged in as the system reports one (its ids and raw inputs) is
taken only once gamecontrollerdb.txt in the game's folder maps it, and plays
as its line there says, pressed on its raw inputs. Each pad taken and each
joystick left out is told in one line on standard error."""

import re

from . import fight
from . import frames as F
from . import layout as L
from . import lost_game
from . import newcomer
from .game import GameCopy

FULL = 32767           # a stick or trigger at full tilt
FULL_TILT = 1280 / 60  # pixels per frame at full tilt
QUIT_HOLD = 60         # frames of Back held before it quits


def after_full_tilt(frames):
    """Where the crosshair stands after `frames` frames at full tilt from 0
    (it starts in the middle of the pixel)."""
    return int(0.5 + frames * FULL_TILT)


def all_captured(checks, result, captures, what):
    return checks.that(sorted(result.captures) == sorted(captures), f"{what}: every frame captured",
                       f"{sorted(result.captures)}; exit code {result.exit_code}, {result.stats}, "
                       f"{result.stderr[-300:]!r}")


def taken(name="Scripted pad"):
    return f'Velmorine: gamepad "{name}" taken'


def only_said(result, lines):
    """Standard error holds exactly these lines."""
    return result.stderr_lines() == lines


def press(frame, button, frames=1):
    return [f"{frame} pad {button} 1", f"{frame + frames} pad {button} 0"]


def tilt(frame, axis, frames, value=FULL):
    return [f"{frame} pad {axis} {value}", f"{frame + frames} pad {axis} 0"]


# The fight: cacos stand still in the band below the hills. The stick takes
# the crosshair down into the band, then steps it to the right before each
# shot; the shots alternate between the right trigger and A.
AIM_DOWN = 19
SHOT_Y = after_full_tilt(AIM_DOWN)
STEP = 3                                    # frames at full tilt between shots
FIRST_SHOT, SHOT_GAP = fight.FIRST_SHOT, fight.SHOT_GAP
EMPTY, RELOAD, RELOADED = fight.EMPTY, fight.RELOAD, fight.RELOADED
AGAIN, RELOAD_TRIGGER = 270, 300            # one more shot, a reload by the trigger
FIGHT_QUIT = 320


def fight_script():
    lines = ["1 pad attach", *tilt(2, "lefty", AIM_DOWN)]
    for k in range(5):
        shot = FIRST_SHOT + k * SHOT_GAP
        lines += tilt(shot - 10, "rightx", STEP)
        lines += tilt(shot, "righttrigger", 1) if k % 2 == 0 else press(shot, "a")
    lines += press(RELOAD, "x") + tilt(AGAIN, "righttrigger", 1)
    lines += tilt(RELOAD_TRIGGER, "lefttrigger", 1) + [f"{FIGHT_QUIT} pad back 1"]
    return "\n".join(lines) + "\n"


def check_fight(game, checks):
    game.set_settings(fight.SETTINGS)
    sky = F.Sky(game.path("data"))
    ground = sky.frame(fight.OFFSET)
    shots = fight.shot_frames()
    captures = (FIRST_SHOT - 1, *shots, EMPTY, RELOADED, AGAIN + 3, RELOAD_TRIGGER + 6)
    result = game.run(fight_script(), capture=captures, quit_after=1000)
    if not all_captured(checks, result, captures, "fight"):
        return
    start = result.capture(FIRST_SHOT - 1)
    checks.that(L.bullets_shown(start, ground) == [True] * 5, "fight: five bullets before the burst")
    start_score = F.text_mask(start, L.SCORE_TEXT)
    for k, number in enumerate(shots):
        shown = L.bullets_shown(result.capture(number), ground)
        left = 4 - k
        how = "the right trigger" if k % 2 == 0 else "A"
        checks.that(shown == [n <= left for n in range(1, 6)],
                    f"fight: {how} fires shot {k + 1} at x {after_full_tilt(STEP * (k + 1))}, "
                    f"y {SHOT_Y}: {left} bullets left", f"{shown}")
    empty = result.capture(EMPTY)
    score = F.text_mask(empty, L.SCORE_TEXT)
    checks.that(score != start_score and len(F.glyph_columns(score)) >= 7,
                "fight: the shots aimed by the stick hit cacos: the score has grown",
                f"{len(F.glyph_columns(score))} glyphs")
    checks.that(L.bullets_shown(result.capture(RELOADED), ground) == [True] * 5,
                "fight: X reloads five bullets")
    checks.that(L.bullets_shown(result.capture(AGAIN + 3), ground) == [True] * 4 + [False],
                "fight: the right trigger fires again")
    checks.that(L.bullets_shown(result.capture(RELOAD_TRIGGER + 6), ground) == [True] * 5,
                "fight: the left trigger reloads")
    frames_run = result.stats.get("frames")
    checks.that(frames_run == FIGHT_QUIT + QUIT_HOLD and result.exit_code == 0 and
                only_said(result, [taken()]),
                "fight: Back held for a second ends the program, exit code 0, on stderr only "
                "the line of the pad taken",
                f"{frames_run} frames, {result.exit_code} {result.stderr[:300]!r}")


# Aiming and scrolling with the shipped settings, as the newcomer does with
# the mouse and the arrows.
AIM_X, AIM_Y = 15, 12               # frames at full tilt: right from 5, then down from 20
AIMED = 33
SLOW = 9830                         # 0.3 of full tilt: 20 pixels a second
SLOW_FROM, SLOW_FRAMES = 35, 60
SCROLL = [("rightshoulder", 50, 40, newcomer.offset_after(right_frames=40)),
          ("dpleft", 100, 20, newcomer.offset_after(right_frames=40, left_frames=20)),
          ("leftshoulder", 130, 110, newcomer.START_OFFSET),
          ("dpright", 250, 210, -384)]  # button, first frame, frames held, view offset after
BACK_TAP, BACK_SHORT, BACK_HELD = 470, 475, 520


def scroll_script():
    lines = ["1 pad attach", *tilt(5, "leftx", AIM_X), *tilt(20, "lefty", AIM_Y),
             *tilt(SLOW_FROM, "rightx", SLOW_FRAMES, SLOW)]
    for button, first, held, _ in SCROLL:
        lines += press(first, button, held)
    lines += press(BACK_TAP, "back") + press(BACK_SHORT, "back", QUIT_HOLD - 20)
    lines += [f"{BACK_HELD} pad back 1"]
    return "\n".join(lines) + "\n"


def check_scrolling(game, checks):
    sky = F.Sky(game.path("data"))
    slow_end = SLOW_FROM + SLOW_FRAMES
    captures = (1, AIMED, slow_end, *(first + held for _, first, held, _ in SCROLL))
    result = game.run(scroll_script(), capture=captures, quit_after=2000)
    if not all_captured(checks, result, captures, "scroll"):
        return
    x, y = after_full_tilt(AIM_X), after_full_tilt(AIM_Y)
    ground = sky.frame(newcomer.START_OFFSET)
    aimed = result.capture(AIMED)
    checks.that(L.drawn(aimed, ground, L.crosshair(*L.crosshair_for_mouse(x, y))) and
                L.drawn(aimed, ground, L.gun_at_rest(x - 16)),
                f"scroll: the left stick takes the crosshair and the gun to {x}, {y}")
    # 0.3 of full tilt, 0.1 past the dead zone: a sixty-fourth of the speed.
    slow_x = int(x + 0.5 + 20 * SLOW_FRAMES / 60 - 0.01)
    scrolled = sky.frame(SCROLL[0][3])
    slow = result.capture(slow_end)
    checks.that(L.drawn(slow, scrolled, L.crosshair(*L.crosshair_for_mouse(slow_x, y))) and
                L.bare(slow, scrolled, L.crosshair(*L.crosshair_for_mouse(x, y - 20)), 0.0),
                f"scroll: a slight tilt of the right stick moves it slowly, 20 pixels in a second,"
                f" to {slow_x}")
    region = (0, 245, 640, 150)
    for button, first, held, expected in SCROLL:
        offset, share = sky.best_offset(result.capture(first + held), region, range(-400, 40))
        checks.that(offset == expected and share < 0.15,
                    f"scroll: {button} held {held} frames: view offset {expected}",
                    f"seen {offset}, {share:.3f} differing")
    frames_run = result.stats.get("frames")
    checks.that(frames_run == BACK_HELD + QUIT_HOLD and result.exit_code == 0 and
                only_said(result, [taken()]),
                "scroll: a tap of Back and a hold of two thirds of a second do not quit; "
                "held a second it does, exit code 0, on stderr only the pad taken",
                f"{frames_run} frames, {result.exit_code} {result.stderr[:300]!r}")


# A lost game, answered with the pad, which is pulled out and plugged in
# again while the fires burst. The stick first takes the gun away from the
# health, which the shot that A also fires would cover.
UNPLUG, PLUG = 100, 500


def lost_script():
    return "\n".join(["1 pad attach", *tilt(2, "rightx", 19), f"{UNPLUG} pad detach",
                      f"{PLUG} pad attach", *press(lost_game.RESTART, "a", 2),
                      f"{lost_game.QUIT_FROM} pad b 1"]) + "\n"


def check_lost_game(game, checks):
    game.set_settings(lost_game.SETTINGS)
    prompt_frame = lost_game.RESTART - 1
    captures = (1, prompt_frame, *lost_game.AFTER_RESTART)
    result = game.run(lost_script(), capture=captures, quit_after=lost_game.LIMIT)
    if not all_captured(checks, result, captures, "lost"):
        return
    first = result.capture(1)
    full_health = F.text_mask(first, L.HEALTH_TEXT)
    new_score = F.text_mask(first, L.SCORE_TEXT)
    checks.that(L.glyph_count(result.capture(prompt_frame), L.PROMPT_TEXT) >= 12,
                "lost: the game is over and the prompt stands before A")
    ground = F.Sky(game.path("data")).frame(lost_game.OFFSET)
    for number in lost_game.AFTER_RESTART:
        frame = result.capture(number)
        checks.that(F.text_mask(frame, L.HEALTH_TEXT) == full_health and
                    F.text_mask(frame, L.SCORE_TEXT) == new_score and
                    L.bare(frame, ground, L.BANNER, 0.0) and
                    L.glyph_count(frame, L.PROMPT_TEXT) == 0,
                    f'lost: frame {number}: A on the pad plugged in again started a new game')
    frames_run = result.stats.get("frames", lost_game.LIMIT)
    checks.that(lost_game.QUIT_FROM < frames_run < lost_game.LIMIT and result.exit_code == 0 and
                only_said(result, [taken(), taken()]),
                "lost: B at the next game over ends the program, exit code 0, on stderr the pad "
                "taken twice",
                f"after {frames_run} frames, {result.exit_code} {result.stderr[:300]!r}")


# Joysticks as the system reports them: a pad with A on raw button 3, B on
# 0, the right trigger on raw axis 2 and the left one on 5 (both at their
# minimum at rest), the D-pad a hat; and a flight stick no line maps.
CROSSED = "1 pad attach 045e:028e 11 6 1 Crossed pad"
STICK = "1 pad2 attach 044f:b10a 16 4 1 Flight stick"
CROSSED_MAPPING = ("Crossed pad,a:b3,b:b0,x:b2,y:b1,back:b6,start:b7,leftshoulder:b4,"
                   "rightshoulder:b5,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,"
                   "lefty:a1,rightx:a3,righty:a4,lefttrigger:a5,righttrigger:a2,")
RAW_SHOT, RAW_RELOAD, RAW_TRIGGER_SHOT = 10, 40, 60
HAT_FROM, HAT_FRAMES, RAW_BACK = 70, 40, 120
LEFT_OUT = re.compile(r'Velmorine: joystick "([^"]*)" left out: SDL has no gamepad mapping for it'
                      r' \(a line for ([0-9a-f]{32}) in gamecontrollerdb.txt gives it one\)$')


def raw_script():
    rest = ["1 pad axis2 -32768", "1 pad axis5 -32768"]
    lines = [CROSSED, *rest, STICK,
             f"{RAW_SHOT} pad button3 1", f"{RAW_SHOT + 1} pad button3 0",
             f"{RAW_RELOAD} pad axis5 32767", f"{RAW_RELOAD + 1} pad axis5 -32768",
             f"{RAW_TRIGGER_SHOT} pad axis2 32767", f"{RAW_TRIGGER_SHOT + 1} pad axis2 -32768",
             f"{HAT_FROM} pad hat0 2", f"{HAT_FROM + HAT_FRAMES} pad hat0 0",
             f"{RAW_BACK} pad button6 1"]
    return "\n".join(lines) + "\n"


def check_raw_joysticks(game, checks):
    # Without a mappings file neither joystick is a pad: each is left out,
    # with its name and the GUID a line for it would name.
    result = game.run(raw_script(), quit_after=5)
    said = [LEFT_OUT.match(line) for line in result.stderr_lines()]
    names = [m.group(1) if m else None for m in said]
    if not checks.that(names == ["Crossed pad", "Flight stick"] and result.exit_code == 0,
                       "joysticks: without gamecontrollerdb.txt both are left out, each with "
                       "one line naming it and its GUID", f"{result.stderr[-500:]!r}"):
        return
    pad_guid, stick_guid = (m.group(2) for m in said)
    # The file as a player keeps it: comments, lines for other systems, and
    # here one damaged line, which is told and passed over.
    with open(game.path("gamecontrollerdb.txt"), "w", newline="\r\n") as f:
        f.write(f"# Pads of this machine\n"
                f"{pad_guid},{CROSSED_MAPPING}platform:Linux,\n"
                f"{pad_guid},{CROSSED_MAPPING}platform:Windows,\n"
                f"{stick_guid},Flight stick,a:b0,b:b1,platform:Mac OS X,\n"
                f"\n"
                f"this line is damaged\n")
    sky = F.Sky(game.path("data"))
    ground = sky.frame(newcomer.START_OFFSET)
    captures = (RAW_SHOT + 3, RAW_RELOAD + 6, RAW_TRIGGER_SHOT + 3, HAT_FROM + HAT_FRAMES)
    result = game.run(raw_script(), capture=captures, quit_after=400)
    if not all_captured(checks, result, captures, "joysticks"):
        return
    lines = result.stderr_lines()
    checks.that(len(lines) == 3 and
                lines[0].startswith("Velmorine: 1 of the 2 pad mappings in gamecontrollerdb.txt "
                                    "cannot be read (line 6: ") and
                lines[0].endswith("); the pads go on with the others") and
                lines[1] == taken("Crossed pad") and
                (LEFT_OUT.match(lines[2]) or [None, None])[1] == "Flight stick",
                "joysticks: with gamecontrollerdb.txt the pad its line maps is taken, the "
                "damaged line is told in one line, the flight stick is still left out",
                f"{lines}")
    expected = [(RAW_SHOT + 3, [True] * 4 + [False], "raw button 3 (A) fires"),
                (RAW_RELOAD + 6, [True] * 5, "raw axis 5 (the left trigger) reloads"),
                (RAW_TRIGGER_SHOT + 3, [True] * 4 + [False], "raw axis 2 (the right trigger) fires")]
    for number, bullets, what in expected:
        shown = L.bullets_shown(result.capture(number), ground)
        checks.that(shown == bullets, f"joysticks: {what}", f"{shown}")
    region = (0, 245, 640, 150)
    offset, share = sky.best_offset(result.capture(HAT_FROM + HAT_FRAMES), region, range(-400, 40))
    want = newcomer.offset_after(right_frames=HAT_FRAMES)
    checks.that(offset == want and share < 0.15,
                f"joysticks: the hat pushed right for {HAT_FRAMES} frames scrolls to {want}",
                f"seen {offset}, {share:.3f} differing")
    frames_run = result.stats.get("frames")
    checks.that(frames_run == RAW_BACK + QUIT_HOLD and result.exit_code == 0,
                "joysticks: raw button 6 (Back) held a second ends the program, exit code 0",
                f"{frames_run} frames, exit code {result.exit_code}")


def run(game_dir, out_dir, checks):
    with GameCopy(game_dir, out_dir + "/fight") as game:
        check_fight(game, checks)
    with GameCopy(game_dir, out_dir + "/scroll") as game:
        check_scrolling(game, checks)
    with GameCopy(game_dir, out_dir + "/lost") as game:
        check_lost_game(game, checks)
    with GameCopy(game_dir, out_dir + "/joysticks") as game:
        check_raw_joysticks(game, checks)
