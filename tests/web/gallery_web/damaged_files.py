"""The page's files without the crosshair's picture: after the first frame
the page's message names it, the game stands still until OK, then plays
on."""

import json
import os
import time

from .page import (SLOW_MACHINE_S, capture_every, capture_numbers, click_element, latest_capture,
                   press, start_game)


def run(browser, url, game_dir, out_dir, checks):
    options = ("window.galleryRunOptions = " + json.dumps({
        'remove': ['/data/krest.bmp'], 'files': {'/captures/.keep': ''},
        'env': {'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000),
                'VELMORINE_CAPTURE_DIR': '/captures'}}) + ";")
    tab = browser.open(url, before_load=options)
    start_game(tab, checks, time.monotonic())
    tab.wait_for("galleryPage.messages.length > 0", SLOW_MACHINE_S)
    messages = tab.evaluate('galleryPage.messages')
    checks.that(len(messages) == 1 and messages[0].startswith('Sky Gallery: ') and
                'data/krest.bmp: missing' in messages[0] and 'goes on without' in messages[0],
                'the page shows one message, titled as the game, naming the missing picture',
                f'messages {messages}')
    # Frames are captured every third frame: none is made while it is open.
    held = capture_numbers(tab)
    time.sleep(1.0)
    checks.that(capture_numbers(tab) == held and held and max(held) <= 4,
                'the game stands still after its first frame while the message is open',
                f'captures {held[-3:]} then {capture_numbers(tab)[-3:]}')
    with open(os.path.join(out_dir, 'page-damaged-files.png'), 'wb') as f:
        f.write(tab.screenshot_png())
    click_element(tab, 'message-ok')
    number, _ = latest_capture(tab, out_dir, 'damaged', after=max(held))
    checks.that(tab.evaluate("document.getElementById('message').hidden"),
                'OK closes the message and the game plays on', f'frame {number} captured after it')
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()
