"""A lost game on a phone: Y and N show with the restart prompt only; the
on-screen Y starts a new game, the N ends the next one."""

import os
import time

from gallery_e2e import layout as L
from gallery_e2e.lost_game import SETTINGS as LOSING_SETTINGS

from .page import SLOW_MACHINE_S, capture_numbers, latest_capture
from .phone import (LANDSCAPE, PORTRAIT, check_touch_layout, emulate_phone, leave_phone,
                    start_on_phone, tap_element)


def run(browser, url, game_dir, out_dir, checks):
    tab = start_on_phone(browser, url, game_dir, 5, {**LOSING_SETTINGS, 'Music': 0, 'GameOverTime': 60})
    playing = ['Scroll left', 'Scroll right', 'Reload', 'Fullscreen']
    try:
        check_touch_layout(tab, checks, PORTRAIT, 'upright, playing', playing)
        for size, where, answer in ((PORTRAIT, 'upright', 'Y: a new game'), (LANDSCAPE, 'turned', 'N: quit')):
            emulate_phone(tab, size)
            tab.wait_for('galleryTouch.promptShown', SLOW_MACHINE_S)
            # The newest capture may be of a frame before the prompt's.
            _, frame = latest_capture(tab, out_dir, 'touch-lost', after=max(capture_numbers(tab)))
            checks.that(L.glyph_count(frame, L.PROMPT_TEXT) >= 12,
                        f'{where}: Y and N come with the restart prompt in the frame')
            check_touch_layout(tab, checks, size, f'{where}, at the prompt', playing + ['Y: a new game', 'N: quit'])
            with open(os.path.join(out_dir, f'touch-{where}-prompt.png'), 'wb') as f:
                f.write(tab.screenshot_png())
            tap_element(tab, f'[aria-label="{answer}"]', hold=0.1)
            if answer.startswith('Y'):
                number, restarted = 0, False
                deadline = time.monotonic() + SLOW_MACHINE_S
                while not restarted and time.monotonic() < deadline:
                    number, frame = latest_capture(tab, out_dir, 'touch-lost', after=number)
                    restarted = (L.glyph_count(frame, L.PROMPT_TEXT) < 3 and
                                 L.glyph_count(frame, L.HEALTH_TEXT) == 3)
                checks.that(restarted and not tab.evaluate('galleryTouch.promptShown'),
                            f'{where}: the on-screen Y starts a new game with the health "100", '
                            'and Y and N go', f'frame {number}')
        tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
        checks.that(tab.evaluate('galleryPage.exitCode') == 0, 'the on-screen N ends the game')
    finally:
        leave_phone(tab)
