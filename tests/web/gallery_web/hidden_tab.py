"""A hidden tab: no system cursor over the running game, the sound output
suspended while hidden, the game's clock standing still and going on when
shown; F11 takes the page's fullscreen, where the crosshair stands where
the mouse points."""

import os
import time

from gallery_e2e import frames as F, layout as L

from .page import (AUDIO_PROBE, HIDABLE_TAB, SLOW_MACHINE_S, capture_every, capture_numbers,
                   game_point, latest_capture, press, run_options, setup_text, start_game)
from .phone import element_rect


# The game's clock, seen through its first caco: the first comes this long
# (ms of the game's time) after the start and rises into the sky at once;
# none attacks, no skull comes.
FIRST_CACO = {'CacoTime': 3000, 'CacoTimerSpeed': 16, 'CacoNewAtackSpeed': 100000000,
              'LostTime': 100000000}
SKY_AND_HILLS = (0, 40, 640, 300)
HIDDEN_S = 10


def caco_shown(first):
    """Whether a frame shows something in the sky that its game's first frame
    did not: with the mouse and the view still, that is a caco."""
    return lambda frame: F.share_differing(frame, first, SKY_AND_HILLS) > 0.003


def run(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, FIRST_CACO)})
    tab = browser.open(url, before_load=AUDIO_PROBE + HIDABLE_TAB + options)
    start_game(tab, checks, time.monotonic())
    number, first = latest_capture(tab, out_dir, 'hidden')
    has_caco = caco_shown(first)
    time.sleep(0.5)
    cursor = tab.evaluate("""(() => {
        const style = (id) => getComputedStyle(document.getElementById(id)).cursor;
        return {canvas: style('canvas'), button: style('fullscreen'), message: style('message')};
    })()""")
    checks.that(cursor == {'canvas': 'none', 'button': 'pointer', 'message': 'default'},
                'no system cursor over the running game, the usual ones over the page\'s controls',
                str(cursor))
    tab.evaluate('galleryAudio.takePeak()')
    time.sleep(0.5)
    playing = tab.evaluate('galleryAudio.takePeak()')
    tab.evaluate('galleryTab.hide()')
    hidden_at = time.monotonic()
    time.sleep(0.5)
    # A suspended output sends nothing (its analyser keeps the last samples
    # it saw, so the state is what tells).
    hidden_states = tab.evaluate('galleryAudio.states()')
    checks.that(playing > 0.003 and hidden_states == ['suspended'],
                'a hidden tab is silent: its sound output is suspended',
                f'peak {playing:.4f} shown; states hidden {hidden_states}')
    time.sleep(max(0.0, HIDDEN_S - (time.monotonic() - hidden_at)))
    seen = max(capture_numbers(tab))
    tab.evaluate('galleryTab.show()')
    shown_at = time.monotonic()
    # The game goes on from where it was: the hidden seconds bring no caco
    # (they would, had the clock run on), the game's own ones do.
    number, frame, early = seen, None, False
    while time.monotonic() - shown_at < 0.8:
        number, frame = latest_capture(tab, out_dir, 'hidden', after=number)
        early = early or has_caco(frame)
    deadline = time.monotonic() + SLOW_MACHINE_S
    while not has_caco(frame) and time.monotonic() < deadline:
        number, frame = latest_capture(tab, out_dir, 'hidden', after=number)
    came = time.monotonic() - shown_at
    checks.that(not early and has_caco(frame) and came > 1.0,
                'shown again, the game goes on from where it was: its clock stood still while hidden',
                f'{HIDDEN_S} s hidden about a second into the game; the first caco {came:.2f} s after showing '
                f'(frame {number}); one within 0.8 s of showing: {early}')
    tab.evaluate('galleryAudio.takePeak()')
    time.sleep(0.5)
    shown_peak = tab.evaluate('galleryAudio.takePeak()')
    checks.that(tab.evaluate('galleryAudio.states()') == ['running'] and shown_peak > 0.003,
                'shown again, the sound goes on', f'peak {shown_peak:.4f}')
    # The game's fullscreen key takes the page's fullscreen, controls and all.
    press(tab, 'F11')
    full = tab.wait_for("document.fullscreenElement ? document.fullscreenElement.id : ''", 10)
    button = element_rect(tab, '#fullscreen')
    checks.that(full == 'stage' and button[2] > 0 and
                tab.evaluate("document.getElementById('stage').contains(document.getElementById('message'))"),
                "F11 in the page takes the page's fullscreen, with its button and messages",
                f'fullscreen element {full!r}, button at {button}')
    # The mouse over a place of the picture puts the crosshair there.
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, _ = sky.best_offset(first, L.UPPER_SKY, range(-384, 1, 2))
    point = (200, 120)
    mark = L.crosshair(*L.crosshair_for_mouse(*point))
    time.sleep(0.5)  # the page lays itself out anew
    tab.mouse('mouseMoved', *game_point(tab, *point))
    number, frame = latest_capture(tab, out_dir, 'hidden', after=max(capture_numbers(tab)))
    time.sleep(0.3)
    number, frame = latest_capture(tab, out_dir, 'hidden', after=number)
    checks.that(L.drawn(frame, sky.frame(offset), mark, at_least=0.3),
                'in fullscreen the crosshair stands where the mouse points',
                f'frame {number}: {F.share_differing(frame, sky.frame(offset), mark):.3f} of the '
                'sky differs there')
    press(tab, 'F11')
    tab.wait_for('!document.fullscreenElement', 10)
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    ended = tab.evaluate("getComputedStyle(document.getElementById('canvas')).cursor")
    checks.that(ended != 'none', 'the cursor comes back once the game has ended', ended)
    tab.close()
