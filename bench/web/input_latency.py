#!/usr/bin/env python3
"""From a click or a gamepad button to the frame that shows the shot, in the
web page in headless Chromium:
    input_latency.py [PAGE_DIR] [GAME_DIR] [PRESSES]
PAGE_DIR is the built page (build/web/page), GAME_DIR the native build's
game folder (build/default/game, for its setup.ini), PRESSES per device
(20). The mouse is the browser's own input; the pad is a scripted gamepad
in place of the browser's (as the web tests use it). Each press comes at a
random moment of a display frame; the time runs from the moment the page
sees the press (the mousedown event, the pad's new state) until the end of
the engine's frame in which the round is gone from the ammo row (read back
from the canvas after each frame of the engine). Prints, per device, the
mean, median and largest time in milliseconds."""

import os
import random
import statistics
import sys
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'web'))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'e2e'))

from browser import Browser, ServedPage  # noqa: E402
from gallery_web import page  # noqa: E402
from gallery_web.pad import SCRIPTED_GAMEPAD  # noqa: E402

# After every frame of the engine, the place of the leftmost round of the
# ammo row is read from the canvas; the frame in which it changes shows the
# shot. A script run before the page's: the canvas is looked up once the
# game runs.
PROBE = """
(() => {
  const read = () => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const scale = Math.min(w / 640, h / 480);
    const left = Math.ceil((w - 640 * scale) / 2 + 510 * scale);
    const top = (h - 480 * scale) / 2 + 399 * scale;
    const width = Math.floor(24 * scale), height = Math.floor(80 * scale);
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(left, Math.ceil(h - top - height), width, height, gl.RGBA, gl.UNSIGNED_BYTE,
                  pixels);
    return pixels;
  };
  const probe = {state: 'idle', baseline: null, pressedAt: 0, shownAt: 0};
  probe.arm = () => { probe.state = 'baseline'; probe.shownAt = 0; };
  probe.pressed = () => { probe.pressedAt = performance.now(); };
  window.addEventListener('mousedown', probe.pressed, true);
  probe.afterFrame = () => {
    if (probe.state === 'baseline') {
      probe.baseline = read();
      probe.state = 'armed';
    } else if (probe.state === 'armed') {
      const now = read();
      let sum = 0;
      for (let i = 0; i < now.length; ++i) sum += Math.abs(now[i] - probe.baseline[i]);
      if (sum / now.length > 15) {
        probe.shownAt = performance.now();
        probe.state = 'idle';
      }
    }
  };
  window.galleryLatency = probe;
})();
""" + page.after_each_frame('() => galleryLatency.afterFrame()')


def one_press(tab, press, release, rng):
    tab.evaluate('galleryLatency.arm()')
    tab.wait_for("galleryLatency.state === 'armed'", 10, poll=0.002)
    time.sleep(rng.uniform(0, 1 / 60))
    press()
    tab.wait_for('galleryLatency.shownAt > 0', 10, poll=0.005)
    release()
    latency = tab.evaluate('galleryLatency.shownAt - galleryLatency.pressedAt')
    # Reload, and wait until the gun is ready again.
    x, y = page.game_point(tab, 320, 200)
    time.sleep(0.5)
    tab.mouse('mousePressed', x, y, 'right', 2, 1)
    tab.mouse('mouseReleased', x, y, 'right', 0, 1)
    time.sleep(0.6)
    return latency


def main(argv):
    page_dir = os.path.abspath(argv[1] if len(argv) > 1 else 'build/web/page')
    game_dir = os.path.abspath(argv[2] if len(argv) > 2 else 'build/default/game')
    presses = int(argv[3]) if len(argv) > 3 else 20
    options = page.run_options(
        files={'/setup.ini': page.setup_text(game_dir, {'Music': 0, **page.NO_ENEMIES})})
    with ServedPage(page_dir) as url, Browser() as browser:
        tab = browser.open(url, before_load=SCRIPTED_GAMEPAD + PROBE + options)
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
        page.click_element(tab, 'start')
        tab.wait_for("galleryPage.state === 'running'", 60)
        time.sleep(1)
        tab.evaluate('galleryPad.plugIn()')
        x, y = page.game_point(tab, 320, 200)
        tab.mouse('mouseMoved', x, y)
        time.sleep(0.5)
        devices = {
            'mouse': (lambda: tab.mouse('mousePressed', x, y, 'left', 1, 1),
                      lambda: tab.mouse('mouseReleased', x, y, 'left', 0, 1)),
            'pad': (lambda: tab.evaluate('galleryLatency.pressed(); galleryPad.button(0, true)'),
                    lambda: tab.evaluate('galleryPad.button(0, false)')),
        }
        print(f"{'device':<6} {'mean':>8} {'median':>8} {'max':>8}  "
              "(ms from the press to the end of the frame that shows the shot)")
        for name, (press, release) in devices.items():
            rng = random.Random(1)  # the same moments for both
            times = [one_press(tab, press, release, rng) for _ in range(presses)]
            print(f'{name:<6} {statistics.mean(times):8.2f} {statistics.median(times):8.2f} '
                  f'{max(times):8.2f}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
