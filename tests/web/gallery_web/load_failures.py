"""Each way the page's load can fail, in a broken copy of the page: the page
says what failed and offers to try again; without audio the game plays
silently, with a note."""

import os
import tempfile
import time

from browser import ServedPage

from .page import SLOW_MACHINE_S, press, start_game


# Each way a load can fail, in a copy of the page: (case, the file cut or
# removed, bytes kept or None to remove it, a script run before the page's,
# words the page's message must hold).
NO_WEBGL = """(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
})();"""
LOAD_FAILURES = [
    ('no data file', 'sky-gallery.data', None, '', ['sky-gallery.data', 'did not arrive']),
    ('data file cut short', 'sky-gallery.data', 0.5, '', ['sky-gallery.data', 'cut short']),
    ('no program', 'sky-gallery.js', None, '', ['sky-gallery.js', 'did not arrive']),
    ('program cut short', 'sky-gallery.js', 0.5, '', ['sky-gallery.js', 'whole']),
    ('WebAssembly cut short', 'sky-gallery.wasm', 0.5, '', ['sky-gallery.wasm', 'cannot run']),
    ('no WebGL', None, None, NO_WEBGL, ['WebGL is not available']),
]


PAGE_DIR = None  # the built page, which the failure cases copy


def broken_page(page_dir, into, name, keep):
    import shutil
    shutil.copytree(page_dir, into)
    if name is None:
        return
    path = os.path.join(into, name)
    if keep is None:
        os.remove(path)
    else:
        with open(path, 'r+b') as f:
            f.truncate(int(os.path.getsize(path) * keep))


def run(browser, url, game_dir, out_dir, checks):
    for case, name, keep, script, words in LOAD_FAILURES:
        with tempfile.TemporaryDirectory(prefix='gallery-broken-page-') as temp:
            copy = os.path.join(temp, 'page')
            broken_page(PAGE_DIR, copy, name, keep)
            with ServedPage(copy) as broken_url:
                tab = browser.open(broken_url, before_load=script)
                try:
                    tab.wait_for("window.galleryPage && galleryPage.state === 'failed'", SLOW_MACHINE_S)
                    time.sleep(0.5)  # later errors and progress leave the message alone
                    shown = tab.evaluate("""(() => ({
                        text: document.getElementById('status').textContent,
                        again: !document.getElementById('again').hidden &&
                               document.getElementById('again').textContent,
                        start: !document.getElementById('start').hidden,
                        overlay: document.getElementById('overlay').classList.contains('shown')}))()""")
                    checks.that(all(w in shown['text'] for w in words) and shown['overlay'] and
                                shown['again'] == 'Try again' and not shown['start'],
                                f'{case}: the page says what failed and offers to try again',
                                shown['text'])
                except Exception as error:
                    checks.that(False, f'{case}: the page says what failed',
                                f"{type(error).__name__}: {error}; status "
                                + tab.evaluate("document.getElementById('status').textContent"))
                tab.close()
    # Without audio the game plays, silently, and the page says so.
    tab = browser.open(url, before_load='delete window.AudioContext; delete window.webkitAudioContext;')
    start_game(tab, checks, time.monotonic())
    time.sleep(1.0)
    checks.that(tab.evaluate("galleryPage.state") == 'running' and
                any('silently' in n for n in tab.evaluate('galleryPage.notes')),
                'without audio the game runs silently, with a note in the panel',
                f"state {tab.evaluate('galleryPage.state')}, notes {tab.evaluate('galleryPage.notes')}")
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()
