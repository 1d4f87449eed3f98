"""The page's files without the engine's file: the message is shown in the
page and the program ends."""

import os
import time

from .page import SLOW_MACHINE_S, start_game


def run(browser, url, game_dir, out_dir, checks):
    tab = browser.open(url, before_load="window.galleryRunOptions = {remove: ['/Velmorine.dll']};")
    start_game(tab, checks, time.monotonic())
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    wanted = 'Velmorine header: Velmorine DLL ("Velmorine.dll") not found!'
    messages = tab.evaluate('galleryPage.messages')
    checks.that(messages == [wanted], 'without the engine the page shows the one message',
                f'messages {messages}')
    checks.that(tab.evaluate("!document.getElementById('message').hidden && "
                             "document.getElementById('message-text').textContent.includes('not found')"),
                'the message stands in the page')
    checks.that(tab.evaluate('galleryPage.exitCode') == 0,
                'the program then ends with exit code 0 and the page says that the game has ended',
                f"exit code {tab.evaluate('galleryPage.exitCode')}")
    with open(os.path.join(out_dir, 'page-message.png'), 'wb') as f:
        f.write(tab.screenshot_png())
    tab.close()
