"""The page loads, "click to start" starts the game, the first frame comes;
a click fires (a round leaves the ammo row and the fire sample sounds); an
arrow key scrolls; Esc ends the game into the end state with sound
stopped; "play again" brings the page back."""

import os
import time

from gallery_e2e import frames as F, layout as L

from .page import (AUDIO_PROBE, CANVAS_SIZES, NO_ENEMIES, SLOW_GUN_MS, SLOW_MACHINE_S,
                   capture_every, capture_numbers, click_element, game_point, latest_capture, press,
                   run_options, setup_text, start_game)


def run(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        # Without the music the sound after the shot is the shot's. The
        # game's timers run on the clock, not on frames, and a loaded machine
        # may stretch the steps below: no enemy comes to win the game, and
        # the gun takes seconds to be ready again, so that a click held down
        # longer than asked still fires once.
        files={'/captures/.keep': '',
               '/setup.ini': setup_text(game_dir, {'Music': 0, 'ShootSpeed': SLOW_GUN_MS,
                                                   **NO_ENEMIES})})
    started = time.monotonic()
    tab = browser.open(url, before_load=AUDIO_PROBE + options)
    start_game(tab, checks, started)
    clicked = time.monotonic()
    number, first = latest_capture(tab, out_dir, 'play')
    # The time is told, not judged: it is the machine's as much as the page's.
    checks.that(min(capture_numbers(tab)) == 1, 'the game runs from its first frame after the start click',
                f'first capture seen {time.monotonic() - clicked:.2f} s after the click, '
                f'the newest then frame {number}')
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, differing = sky.best_offset(first, L.UPPER_SKY, range(-384, 1, 2))
    checks.that(differing < 0.05, 'the first frame shows the sky', f'{differing:.3f} of it differs')
    checks.that(L.glyph_count(first, L.HEALTH_TEXT) == 3, 'the first frame shows the health "100"')
    sky_frame = sky.frame(offset)
    checks.that(L.bullets_shown(first, sky_frame) == [True] * 5, 'five rounds in the ammo row',
                str(L.bullets_shown(first, sky_frame)))
    with open(os.path.join(out_dir, 'page-playing.png'), 'wb') as f:
        f.write(tab.screenshot_png())
    # The game draws its own 640x480, however large the window: the page
    # scales the picture.
    page_w, page_h, buffer_w, buffer_h = tab.evaluate(CANVAS_SIZES)
    checks.that([buffer_w, buffer_h] == [640, 480],
                'the picture is drawn at the game\'s size and scaled by the page',
                f'canvas {page_w}x{page_h} on the page, drawing buffer {buffer_w}x{buffer_h}')

    # A click fires. The frames after it are looked at until one shows the
    # round gone, for as long as a loaded machine may take to get there.
    x, y = game_point(tab, 320, 200)
    tab.mouse('mouseMoved', x, y)
    time.sleep(0.4)
    quiet = tab.evaluate('galleryAudio.takePeak()')
    number, _ = latest_capture(tab, out_dir, 'play')
    pressed = time.monotonic()
    tab.mouse('mousePressed', x, y, 'left', 1, 1)
    time.sleep(0.05)
    tab.mouse('mouseReleased', x, y, 'left', 0, 1)
    held = time.monotonic() - pressed
    # Without an arrow key the view stays where the first frame showed it.
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, shot = latest_capture(tab, out_dir, 'play', after=number, timeout=SLOW_MACHINE_S)
        shown = L.bullets_shown(shot, sky_frame)
        if shown.count(True) != 5 or time.monotonic() > deadline:
            break
    # The sample has started by the frame that shows the shot.
    time.sleep(0.3)
    loud = tab.evaluate('galleryAudio.takePeak()')
    checks.that(shown.count(True) == 4, 'a click fires: a round leaves the ammo row',
                f'frame {number}: {shown}; the button was down for at most {held:.2f} s')
    checks.that(tab.evaluate('galleryAudio.outputs()') >= 1 and loud > 0.02,
                'the page sounds after the first click: the fire sample plays',
                f'peak {quiet:.4f} before the shot, {loud:.4f} after')

    # An arrow key scrolls, from where the view has stood since the first frame.
    before = offset
    # Held until the frames show a scroll of 10 frames or more (2 pixels a
    # frame), however long a loaded machine takes to pass the key on.
    tab.key('keyDown', 'ArrowRight')
    deadline = time.monotonic() + SLOW_MACHINE_S
    try:
        while True:
            number, scrolled = latest_capture(tab, out_dir, 'play', after=number,
                                              timeout=SLOW_MACHINE_S)
            # The right arrow only moves the view one way.
            after, differing = sky.best_offset(scrolled, L.UPPER_SKY, range(-384, before + 1, 2))
            if after <= before - 20 or time.monotonic() > deadline:
                break
    finally:
        tab.key('keyUp', 'ArrowRight')
    checks.that(after <= before - 20 and differing < 0.1, 'the right arrow scrolls the sky',
                f'view offset {before} before, {after} after ({differing:.3f} differs) by frame '
                f'{number}; health digits {L.glyph_count(scrolled, L.HEALTH_TEXT)}')

    # Esc ends the game into the end state.
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    checks.that(tab.evaluate('galleryPage.exitCode') == 0, 'Esc ends the program with exit code 0',
                f"exit code {tab.evaluate('galleryPage.exitCode')}")
    checks.that(tab.evaluate("document.getElementById('overlay').classList.contains('shown') && "
                             "document.getElementById('status').textContent.includes('ended') && "
                             "!document.getElementById('again').hidden"),
                'the page says that the game has ended and offers to play again')
    states = tab.evaluate('galleryAudio.states()')
    checks.that(states and 'running' not in states, 'the sound stops with the game',
                f'audio output states {states}')
    time.sleep(0.3)
    with open(os.path.join(out_dir, 'page-ended.png'), 'wb') as f:
        f.write(tab.screenshot_png())
    click_element(tab, 'again')
    time.sleep(0.5)
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
    checks.that(True, '"play again" loads the game anew')
    tab.close()
