"""Animation frames held to 30 a second, then (in a browser of its own) with
the frame limit off: 60 steps a second of page time, an arrow held scrolls
the sky as far a second as on the desktop, and a click quicker than a
step fires."""

import os
import time

from browser import Browser
from gallery_e2e import frames as F, layout as L

from .page import (NO_ENEMIES, SLOW_MACHINE_S, after_each_frame, capture_every, game_point, latest_capture, press,
                   run_options, setup_text, start_game)


# The browser's animation frames held to 30 a second, as a browser that
# throttles a page gives them: every other one of a 60 Hz display's.
THIRTY_ANIMATION_FRAMES = """
(() => {
  const request = window.requestAnimationFrame.bind(window);
  let last = -Infinity;
  window.requestAnimationFrame = (callback) => request(function frame(time) {
    if (time - last < 1000 / 30 - 4) return request(frame);
    last = time;
    return callback(time);
  });
})();
"""
# Chromium's switches that let a page have animation frames as fast as it
# takes them, as on a display faster than any there is.
NO_FRAME_LIMIT = ('--disable-frame-rate-limit', '--disable-gpu-vsync')
# The page time of each key's and mouse button's press and release.
KEY_TIMES = """
(() => {
  window.galleryKeyTimes = [];
  for (const type of ['keydown', 'keyup'])
    window.addEventListener(type, (e) => {
      if (!e.repeat) galleryKeyTimes.push([e.type, e.key, performance.now()]);
    }, true);
  for (const type of ['mousedown', 'mouseup'])
    window.addEventListener(type, (e) => {
      galleryKeyTimes.push([e.type, e.button, performance.now()]);
    }, true);
})();
"""
# After each of the engine's animation frames: the page time, the steps the
# game has made and the animation frames so far.
STEP_PROBE = "window.galleryStepProbe = {frames: 0, last: null};" + after_each_frame("""
(module) => {
  const probe = galleryStepProbe;
  probe.frames += 1;
  probe.last = [performance.now(), module.galleryStepCount, probe.frames];
}""")
# Steps a second of the page's time, against the game's 60.
STEP_RATE_TOLERANCE = 1.0
# The sky's scroll a second with an arrow held, against the desktop's
# (`speed` pixels a step, 60 steps a second): a step more or less at the
# press and at the release.
SCROLL_TOLERANCE = 0.05
SCROLL_SPEED = 2  # the shipped `speed`


def one_display_rate(browser, url, game_dir, out_dir, checks, where, before_load, frames_ok):
    prefix = 'rate-' + where.split()[0]
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(30, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, {'Music': 0, 'speed': SCROLL_SPEED,
                                                                        **NO_ENEMIES})})
    tab = browser.open(url, before_load=before_load + KEY_TIMES + STEP_PROBE + options)
    start_game(tab, checks, time.monotonic())
    tab.wait_for("galleryPage.state === 'running'", SLOW_MACHINE_S)
    number, first = latest_capture(tab, out_dir, prefix)
    sky = F.Sky(os.path.join(game_dir, 'data'))
    start, _ = sky.best_offset(first, L.UPPER_SKY, range(-3, 4))
    time.sleep(0.5)  # the first frames' textures are made
    t0, steps0, frames0 = tab.wait_for('galleryStepProbe.last', SLOW_MACHINE_S)
    # Five seconds of page time, an arrow held for 1.5 of them.
    time.sleep(1.5)
    tab.key('keyDown', 'ArrowRight')
    time.sleep(1.5)
    tab.key('keyUp', 'ArrowRight')
    time.sleep(max(0.0, 5.0 - (tab.evaluate('performance.now()') - t0) / 1000))
    t1, steps1, frames1 = tab.evaluate('galleryStepProbe.last')
    seconds = (t1 - t0) / 1000
    steps_rate, frames_rate = (steps1 - steps0) / seconds, (frames1 - frames0) / seconds
    low, high = frames_ok
    checks.that(frames_rate >= low and (high is None or frames_rate <= high),
                f'{where}: the browser gives the animation frames asked for',
                f'{frames_rate:.1f} a second (wanted {low} to {high or "any"})')
    checks.that(abs(steps_rate - 60) <= STEP_RATE_TOLERANCE,
                f'{where}: the game makes 60 steps a second of page time',
                f'{steps1 - steps0} steps in {seconds:.3f} s: {steps_rate:.2f} a second, '
                f'at {frames_rate:.1f} animation frames a second')
    times = {(kind, key): at for kind, key, at in tab.evaluate('galleryKeyTimes')}
    held_s = (times[('keyup', 'ArrowRight')] - times[('keydown', 'ArrowRight')]) / 1000
    number, last = latest_capture(tab, out_dir, prefix, after=number)
    end, differing = sky.best_offset(last, L.UPPER_SKY, range(start - 390, start + 1, 2))
    speed = SCROLL_SPEED
    desktop = speed * 60
    page = (start - end) / held_s
    checks.that(abs(page - desktop) <= SCROLL_TOLERANCE * desktop and differing < 0.1,
                f'{where}: the right arrow scrolls the sky as far a second as on the desktop',
                f'{start - end} pixels in {held_s:.3f} s: {page:.1f} a second, the desktop '
                f'{desktop} ({speed} a step); frame {number}, {differing:.3f} of the sky differs')
    # A click quicker than a step still fires.
    x, y = game_point(tab, 320, 200)
    tab.mouse('mouseMoved', x, y)
    tab.mouse('mousePressed', x, y, 'left', 1, 1)
    tab.mouse('mouseReleased', x, y, 'left', 0, 1)
    times = {(kind, key): at for kind, key, at in tab.evaluate('galleryKeyTimes')}
    click_ms = times[('mouseup', 0)] - times[('mousedown', 0)]
    sky_frame = sky.frame(end)
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, shot = latest_capture(tab, out_dir, prefix, after=number)
        shown = L.bullets_shown(shot, sky_frame)
        if shown.count(True) != 5 or time.monotonic() > deadline:
            break
    checks.that(shown.count(True) == 4 and click_ms < 1000 / 60,
                f'{where}: a click quicker than a step fires',
                f'the button down for {click_ms:.1f} ms; frame {number}: {shown}')
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()


def run(browser, url, game_dir, out_dir, checks):
    one_display_rate(browser, url, game_dir, out_dir, checks, '30 animation frames a second',
                     THIRTY_ANIMATION_FRAMES, (27, 33))
    # The frame limit is the browser's: this one has a browser of its own.
    with Browser(extra_args=NO_FRAME_LIMIT) as unlimited:
        one_display_rate(unlimited, url, game_dir, out_dir, checks, 'no frame limit', '', (65, None))
