"""The page's packed files: the progress bar counts their bytes as they come
off the wire, rising to all of them; a host that labels the packed files as
compressed transfers (the browser then unpacks them itself) serves a page
that plays as well."""

import os
import time

from browser import ServedPage

from .page import SLOW_MACHINE_S, start_game

PAGE_DIR = None  # the built page
PACKED = ('sky-gallery.js.gz', 'sky-gallery.wasm.gz', 'sky-gallery.data.gz')

# Every value the progress bar takes while the page loads.
PROGRESS_WATCH = """(() => {
  window.galleryProgress = [];
  const value = Object.getOwnPropertyDescriptor(HTMLProgressElement.prototype, 'value');
  Object.defineProperty(HTMLProgressElement.prototype, 'value', {
    get() { return value.get.call(this); },
    set(v) { value.set.call(this, v); galleryProgress.push(value.get.call(this)); },
  });
})();"""
FIRST_FRAME = ("window.galleryRunOptions = {env: {VELMORINE_CAPTURE_FRAMES: '1', "
               "VELMORINE_CAPTURE_DIR: '/captures'}, files: {'/captures/.keep': ''}};")


def run(browser, url, game_dir, out_dir, checks):
    on_disk = sum(os.path.getsize(os.path.join(PAGE_DIR, name)) for name in PACKED)
    started = time.monotonic()
    tab = browser.open(url, before_load=PROGRESS_WATCH)
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", SLOW_MACHINE_S)
    counted = tab.evaluate('[galleryPage.bytesLoaded, galleryPage.bytesTotal]')
    checks.that(counted == [on_disk, on_disk],
                'the page counts the packed files\' bytes as sent, all of them by the start',
                f'{counted[0]:,} of {counted[1]} bytes counted, the packed files hold {on_disk:,}')
    values = tab.evaluate('galleryProgress')
    checks.that(bool(values) and values[-1] == 1 and values == sorted(values) and
                any(0 < v < 1 for v in values),
                'the progress bar rises with the bytes, to full',
                f'{len(values)} values: {values[:3]} … {values[-3:]}')
    tab.close()

    with ServedPage(PAGE_DIR, labels_packed=True) as labelled_url:
        started = time.monotonic()
        tab = browser.open(labelled_url, before_load=FIRST_FRAME)
        try:
            tab.wait_for("window.galleryPage && galleryPage.state !== 'loading'", SLOW_MACHINE_S)
            failure = tab.evaluate('galleryPage.failure')
            checks.that(failure is None, 'from a host that labels the packed files as compressed '
                        'transfers the page loads', str(failure))
            if failure is None:
                start_game(tab, checks, started)
                tab.wait_for("Module.FS.analyzePath('/captures/frame-1.png').exists", SLOW_MACHINE_S)
                checks.that(True, 'and the game draws its first frame')
        finally:
            tab.close()
