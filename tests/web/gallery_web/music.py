"""The tune sounds from the start (the sound library's Timidity)."""

import time

from .page import AUDIO_PROBE, SLOW_MACHINE_S, press, start_game


def run(browser, url, game_dir, out_dir, checks):
    tab = browser.open(url, before_load=AUDIO_PROBE)
    start_game(tab, checks, time.monotonic())
    # Nothing is shot and nothing attacks in the first seconds: what sounds
    # is the tune.
    time.sleep(0.5)
    tab.evaluate('galleryAudio.takePeak()')
    time.sleep(1.0)
    peak = tab.evaluate('galleryAudio.takePeak()')
    checks.that(peak > 0.003, 'the music plays from the start', f'peak {peak:.4f} over one second')
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()
