"""A fast game is lost, the restart prompt comes, Y starts anew."""

import time

from gallery_e2e import layout as L
from gallery_e2e.lost_game import SETTINGS as LOSING_SETTINGS

from .page import (SLOW_MACHINE_S, capture_every, game_point, latest_capture, press, run_options,
                   setup_text, start_game)


def run(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(5, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, {**LOSING_SETTINGS, 'Music': 0})})
    tab = browser.open(url, before_load=options)
    start_game(tab, checks, time.monotonic())
    x, y = game_point(tab, 400, 100)
    tab.mouse('mouseMoved', x, y)
    number, prompt_at = 0, None
    deadline = time.monotonic() + SLOW_MACHINE_S
    while prompt_at is None and time.monotonic() < deadline:
        number, frame = latest_capture(tab, out_dir, 'lost', after=number)
        if L.glyph_count(frame, L.PROMPT_TEXT) >= 12:
            prompt_at = number
    if not checks.that(prompt_at is not None, 'a lost game reaches the restart prompt',
                       f'last frame seen {number}'):
        return
    checks.that(L.glyph_count(frame, L.HEALTH_TEXT) <= 1, 'the health is 0 at the prompt')
    press(tab, 'y')
    restarted = False
    deadline = time.monotonic() + SLOW_MACHINE_S
    while not restarted and time.monotonic() < deadline:
        number, frame = latest_capture(tab, out_dir, 'lost', after=number)
        restarted = (L.glyph_count(frame, L.PROMPT_TEXT) < 3 and
                     L.glyph_count(frame, L.HEALTH_TEXT) == 3)
    checks.that(restarted, 'Y starts a new game with the health "100"', f'frame {number}')
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()
