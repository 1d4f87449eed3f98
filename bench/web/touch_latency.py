#!/usr/bin/env python3
"""How soon the page shows a shot, for a tap and for a click, in headless
Chromium at a phone's size with touch:
    touch_latency.py [PAGE_DIR] [GAME_DIR] [SHOTS]
PAGE_DIR is the built page (build/web/page), GAME_DIR the native build's
game folder, whose setup.ini the run starts from (build/default/game).
SHOTS (15) shots are fired by each device, taking turns: a tap on the sky
(touch start and end) and a click (button down and up), each followed by a
reload with the right button.

A shot's time runs from the input event's time stamp, as the page receives
it (and from the moment the page's first listener has it), to the end of
the first frame the program draws with a round gone from the ammo row: after each frame the page reads the ammo row's pixels back
from the canvas and notes when they change. The browser shows that frame at
its next display refresh, the same for both devices. Prints the median, the
90th percentile and the longest time of each device, and the frame
interval."""

import json
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'web'))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'e2e'))

from browser import Browser, ServedPage  # noqa: E402
from gallery_e2e.game import settings_text  # noqa: E402
from gallery_web.page import after_each_frame  # noqa: E402

PHONE = (844, 390)
AIM = (150, 150)  # in game pixels: the gun below it stays clear of the ammo row

# Input events on the picture and, after each frame, the ammo row's pixels
# (game pixels 510..639 x 420..469; the drawing buffer is read bottom up);
# a script run before the page's.
PROBE = """
(() => {
  const probe = { input: null, received: null, baseline: null, last: null, drawn: null, frames: [] };
  window.galleryLatency = probe;
  for (const type of ['mousedown', 'touchstart']) {
    window.addEventListener(type, (event) => {
      if (event.target.id === 'canvas' && (type === 'touchstart' || event.button === 0)) {
        probe.input = event.timeStamp;
        probe.received = performance.now();
        probe.baseline = probe.last;
        probe.drawn = null;
      }
    }, true);
  }
  probe.afterFrame = () => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    if (!gl) return;
    const sx = gl.drawingBufferWidth / 640, sy = gl.drawingBufferHeight / 480;
    const x = Math.round(510 * sx), y = Math.round((480 - 470) * sy);
    const w = Math.round(130 * sx), h = Math.round(50 * sy);
    const pixels = new Uint8Array(w * h * 4);
    gl.readPixels(x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    let hash = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      hash = (Math.imul(hash, 31) + pixels[i] + 7 * pixels[i + 1] + 13 * pixels[i + 2]) | 0;
    }
    const now = performance.now();
    probe.frames.push(now);
    if (probe.frames.length > 600) probe.frames.shift();
    if (probe.input !== null && probe.drawn === null && probe.baseline !== null && hash !== probe.baseline) {
      probe.drawn = now;
    }
    probe.last = hash;
  };
})();
""" + after_each_frame(
    "() => { if (galleryPage.state === 'running') galleryLatency.afterFrame(); }")


def run_options(game_dir):
    with open(os.path.join(game_dir, 'setup.ini'), encoding='cp1251') as f:
        setup = settings_text(f.read(), {'Music': 0, 'CacoTime': 100000000, 'LostTime': 100000000,
                                         'ShootSpeed': 20, 'ShootPause': 20})
    return 'window.galleryRunOptions = ' + json.dumps({'files': {'/setup.ini': setup}}) + ';'


def game_point(tab, x, y):
    r = tab.evaluate("(() => { const r = document.getElementById('canvas')"
                     ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    return r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480


def shoot(tab, device, x, y):
    """One shot: the milliseconds from the event's time stamp and from its
    arrival in the page until the frame that shows it, or None."""
    tab.evaluate('galleryLatency.input = null; galleryLatency.drawn = null')
    if device == 'touch':
        tab.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y, 'id': 1}])
        tab.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
    else:
        tab.mouse('mouseMoved', x, y)
        tab.mouse('mousePressed', x, y, 'left', 1, 1)
        tab.mouse('mouseReleased', x, y, 'left', 0, 1)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        drawn = tab.evaluate('galleryLatency.drawn !== null && [galleryLatency.drawn - galleryLatency.input, '
                             'galleryLatency.drawn - galleryLatency.received]')
        if drawn is not False:
            return drawn
        time.sleep(0.02)
    return None


def reload(tab, x, y):
    time.sleep(0.3)  # the gun's cycle ends
    tab.mouse('mousePressed', x, y, 'right', 2, 1)
    tab.mouse('mouseReleased', x, y, 'right', 0, 1)
    time.sleep(0.2)


def describe(name, times):
    times = sorted(times)
    p90 = times[min(len(times) - 1, int(round(0.9 * (len(times) - 1))))]
    return (f'{name:34} median {statistics.median(times):5.1f} ms, '
            f'90th percentile {p90:5.1f} ms, longest {times[-1]:5.1f} ms')


def main(argv):
    page_dir = argv[1] if len(argv) > 1 else 'build/web/page'
    game_dir = argv[2] if len(argv) > 2 else 'build/default/game'
    shots = int(argv[3]) if len(argv) > 3 else 15
    results = {'touch': [], 'mouse': []}
    missed = {'touch': 0, 'mouse': 0}
    with ServedPage(page_dir) as url, Browser() as browser:
        tab = browser.open('about:blank')
        tab.call('Emulation.setDeviceMetricsOverride', width=PHONE[0], height=PHONE[1],
                 deviceScaleFactor=2, mobile=True,
                 screenOrientation={'type': 'landscapePrimary', 'angle': 90})
        tab.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        tab.call('Page.addScriptToEvaluateOnNewDocument', source=PROBE + run_options(game_dir))
        tab.call('Page.navigate', url=url)
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
        tab.evaluate("document.getElementById('start').click()")
        tab.wait_for("galleryPage.state === 'running'", 30)
        time.sleep(1.0)
        x, y = game_point(tab, *AIM)
        for _ in range(shots):
            for device in ('touch', 'mouse'):
                took = shoot(tab, device, x, y)
                if took is None:
                    missed[device] += 1
                else:
                    results[device].append(took)
                reload(tab, x, y)
        frames = tab.evaluate('galleryLatency.frames')
        tab.close()
    intervals = [b - a for a, b in zip(frames, frames[1:])]
    print(f'page at {PHONE[0]}x{PHONE[1]} with touch; frame interval median '
          f'{statistics.median(intervals):.1f} ms')
    for device in ('touch', 'mouse'):
        if results[device]:
            print(f'{device}: {len(results[device])} shots')
            print('  ' + describe("from the event's time stamp", [t[0] for t in results[device]]))
            print('  ' + describe('from its arrival in the page', [t[1] for t in results[device]]))
        if missed[device]:
            print(f'{device}: {missed[device]} shot(s) not seen within 5 s')
    return 0 if all(results.values()) else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
