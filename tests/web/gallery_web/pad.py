"""A gamepad plugged in while the game runs (a scripted one in place of the
browser's): A fires, the right shoulder scrolls, Back held a second ends
the game."""

import os
import time

from gallery_e2e import frames as F, layout as L

from .page import (HELP_SHOWN, NO_ENEMIES, SLOW_GUN_MS, SLOW_MACHINE_S, capture_every,
                   latest_capture, run_options, setup_text, start_game)


# A gamepad of the browser's standard layout, scripted: it stands in the
# browser's gamepad list (navigator.getGamepads) from the start of the page,
# is plugged in with a "gamepadconnected" event, and each change of a button
# or an axis gives it a new timestamp, as the browser's pads have.
SCRIPTED_GAMEPAD = """
(() => {
  const pads = [];
  navigator.getGamepads = () => pads.slice();
  const button = () => ({pressed: false, touched: false, value: 0});
  let pad = null;
  const changed = () => { pad.timestamp = performance.now(); };
  window.galleryPad = {
    plugIn() {
      pad = {id: 'Scripted pad (STANDARD GAMEPAD)', index: 0, connected: true,
             mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
             buttons: Array.from({length: 17}, button)};
      pads[0] = pad;
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', {value: pad});
      window.dispatchEvent(event);
    },
    button(n, down) {
      pad.buttons[n] = {pressed: down, touched: down, value: down ? 1 : 0};
      changed();
    },
    axis(n, value) { pad.axes[n] = value; changed(); },
  };
})();
"""
# Buttons of the standard layout.
PAD_A, PAD_RIGHT_SHOULDER, PAD_BACK = 0, 5, 8


def run(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '',
               '/setup.ini': setup_text(game_dir, {'Music': 0, 'ShootSpeed': SLOW_GUN_MS,
                                                   **NO_ENEMIES})})
    tab = browser.open(url, before_load=SCRIPTED_GAMEPAD + options)
    start_game(tab, checks, time.monotonic())
    number, first = latest_capture(tab, out_dir, 'pad')
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, _ = sky.best_offset(first, L.UPPER_SKY, range(-384, 1, 2))
    sky_frame = sky.frame(offset)
    tab.evaluate('galleryPad.plugIn()')
    shown = tab.evaluate(HELP_SHOWN)
    checks.that(shown == ['help-pad'], "with a pad the page's help speaks of the pad", str(shown))

    # A fires: a press as short as a player's still shows.
    tab.evaluate(f'galleryPad.button({PAD_A}, true)')
    time.sleep(0.05)
    tab.evaluate(f'galleryPad.button({PAD_A}, false)')
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, shot = latest_capture(tab, out_dir, 'pad', after=number)
        shown = L.bullets_shown(shot, sky_frame)
        if shown.count(True) != 5 or time.monotonic() > deadline:
            break
    checks.that(shown.count(True) == 4, 'A on a gamepad plugged in while the game runs fires',
                f'frame {number}: {shown}')
    with open(os.path.join(out_dir, 'page-pad-shot.png'), 'wb') as f:
        f.write(tab.screenshot_png())

    # The right shoulder held scrolls, as the right arrow does.
    tab.evaluate(f'galleryPad.button({PAD_RIGHT_SHOULDER}, true)')
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, scrolled = latest_capture(tab, out_dir, 'pad', after=number)
        after, differing = sky.best_offset(scrolled, L.UPPER_SKY, range(-384, offset + 1, 2))
        if after <= offset - 20 or time.monotonic() > deadline:
            break
    tab.evaluate(f'galleryPad.button({PAD_RIGHT_SHOULDER}, false)')
    checks.that(after <= offset - 20 and differing < 0.1, "the pad's right shoulder scrolls the sky",
                f'view offset {offset} before, {after} after by frame {number}')

    # Back held a second ends the game; a tap before does not.
    tab.evaluate(f'galleryPad.button({PAD_BACK}, true)')
    time.sleep(0.1)
    tab.evaluate(f'galleryPad.button({PAD_BACK}, false)')
    time.sleep(0.3)
    checks.that(tab.evaluate("galleryPage.state") != 'ended', 'a tap of Back does not end the game')
    tab.evaluate(f'galleryPad.button({PAD_BACK}, true)')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    checks.that(tab.evaluate('galleryPage.exitCode') == 0, 'Back held ends the game, exit code 0')
    tab.close()
