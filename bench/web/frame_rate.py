#!/usr/bin/env python3
"""Frames per second of the web page in windows of different sizes, in
headless Chromium with software GL (the web tests' browser):
    frame_rate.py [PAGE_DIR] [SECONDS] [PIXEL_RATIO]
PAGE_DIR is the built page (build/web/page by default). For each window
(640x480, 960x720, 1440x1080, at PIXEL_RATIO device pixels to a page pixel,
1 by default) a fresh browser plays the game as it starts, and the engine's
frames are counted over SECONDS (4) after a second of warming up. Prints, per window, the canvas' size on the page, its drawing
buffer, the browser's animation frames per second and the game's steps per
second (60 whatever the animation frames, which the headless browser gives
at 60 a second)."""

import os
import sys
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'web'))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'e2e'))

from browser import Browser, ServedPage  # noqa: E402
from gallery_web.page import CANVAS_SIZES, after_each_frame  # noqa: E402

WINDOWS = ((640, 480), (960, 720), (1440, 1080))

# Counts the animation frames of the engine's loop, and the game's steps,
# from the last reset; a script run before the page's.
COUNT_FRAMES = """
(() => {
  const counter = {frames: 0, since: performance.now(), steps: 0};
  counter.reset = () => {
    counter.frames = 0; counter.since = performance.now(); counter.steps = Module.galleryStepCount;
  };
  const seconds = () => (performance.now() - counter.since) / 1000;
  counter.rate = () => [counter.frames / seconds(),
                        (Module.galleryStepCount - counter.steps) / seconds()];
  window.galleryFrames = counter;
})();
""" + after_each_frame('() => { galleryFrames.frames += 1; }')


def one_window(url, width, height, seconds, ratio):
    with Browser(width + 100, height + 100) as browser:
        # The page's window exactly that size, set before the page loads.
        tab = browser.open('about:blank')
        tab.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                 deviceScaleFactor=ratio, mobile=False)
        tab.call('Page.addScriptToEvaluateOnNewDocument', source=COUNT_FRAMES)
        tab.call('Page.navigate', url=url)
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
        tab.evaluate("document.getElementById('start').click()")
        tab.wait_for("galleryPage.state === 'running'", 60)
        time.sleep(1)
        tab.evaluate('galleryFrames.reset()')
        time.sleep(seconds)
        rate = tab.evaluate('galleryFrames.rate()')
        sizes = tab.evaluate(CANVAS_SIZES)
        tab.close()
    return rate, sizes


def main(argv):
    page_dir = argv[1] if len(argv) > 1 else 'build/web/page'
    seconds = float(argv[2]) if len(argv) > 2 else 4
    ratio = float(argv[3]) if len(argv) > 3 else 1
    print(f'{"window":<11} {"canvas on page":>15} {"drawing buffer":>15} {"frames/s":>9} '
          f'{"steps/s":>8}')
    with ServedPage(page_dir) as url:
        for width, height in WINDOWS:
            (rate, steps), (css_w, css_h, buffer_w, buffer_h) = one_window(url, width, height,
                                                                          seconds, ratio)
            print(f'{width}x{height:<7} {f"{css_w}x{css_h}":>15} {f"{buffer_w}x{buffer_h}":>15} '
                  f'{rate:9.1f} {steps:8.1f}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
