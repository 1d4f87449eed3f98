"""A scripted run with the fixed step in the page and on the desktop: the
captured frames agree within the tolerance below."""

import os
import time

from gallery_e2e import frames as F
from gallery_e2e.game import GameCopy

from .page import SLOW_MACHINE_S, read_capture, run_options, start_game


# The browser draws with its own renderer (WebGL), which rounds differently
# at the edges of stretched pictures and in blended pixels: a frame agrees
# with the desktop's when at most this share of its pixels differ by more
# than CHANNEL_TOLERANCE in a colour channel.
CHANNEL_TOLERANCE = 40
MAX_DIFFERING_SHARE = 0.02


def run(browser, url, game_dir, out_dir, checks):
    script = '1 mouse 300 200\n40 down right\n70 up right\n80 mouse 500 150\n'
    frames = (1, 30, 60, 90)
    quit_after = 95
    with GameCopy(game_dir, os.path.join(out_dir, 'desktop')) as game:
        desktop = game.run(script, capture=frames, quit_after=quit_after)
    if not checks.that(sorted(desktop.captures) == list(frames), 'the desktop run captures its frames',
                       f'exit {desktop.exit_code}, {desktop.stderr.strip()[:200]}'):
        return
    options = run_options(
        env={'VELMORINE_FIXED_STEP': '1', 'VELMORINE_INPUT_SCRIPT': '/script.txt',
             'VELMORINE_CAPTURE_FRAMES': ','.join(map(str, frames)), 'VELMORINE_CAPTURE_DIR': '/captures',
             'VELMORINE_QUIT_AFTER_FRAMES': str(quit_after)},
        files={'/captures/.keep': '', '/script.txt': script})
    tab = browser.open(url, before_load=options)
    start_game(tab, checks, time.monotonic())
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    for number in frames:
        page = read_capture(tab, number, out_dir, 'desktop-page')
        reference = desktop.capture(number)
        differing = total = 0
        for yy in range(0, 480, 2):
            for xx in range(0, 640, 2):
                total += 1
                if not F.close(page.pixel(xx, yy), reference.pixel(xx, yy), CHANNEL_TOLERANCE):
                    differing += 1
        share = differing / total
        checks.that(share <= MAX_DIFFERING_SHARE,
                    f'frame {number} in the page matches the desktop build\'s',
                    f'{share:.4f} of the pixels differ by more than {CHANNEL_TOLERANCE} '
                    f'(at most {MAX_DIFFERING_SHARE})')
    tab.close()
