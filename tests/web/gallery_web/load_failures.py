"""Each way the page's load can fail, in a broken copy of the page: the page
says what failed and offers to try again; without audio the game plays
silently, with a note."""

import gzip
import os
import shutil
import tempfile
import time

from browser import ServedPage

from .page import SLOW_MACHINE_S, press, start_game


# Ways to spoil one of the page's packed files: its bytes in, its bytes out.
def cut(fraction):
    return lambda packed: packed[:int(len(packed) * fraction)]


def garbled(fraction):
    # A run of bytes inverted well inside the compressed stream.
    def garble(packed):
        at = int(len(packed) * fraction)
        return packed[:at] + bytes(b ^ 0xFF for b in packed[at:at + 64]) + packed[at + 64:]
    return garble


def repacked_cut(fraction):
    # Whole as a packed file, but what it holds is cut short.
    def repack(packed):
        inner = gzip.decompress(packed)
        return gzip.compress(inner[:int(len(inner) * fraction)])
    return repack


# Each way a load can fail, in a copy of the page: (case, the file spoilt or
# removed, how it is spoilt or None to remove it, a script run before the
# page's, words the page's message must hold).
NO_WEBGL = """(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
})();"""
DATA, PROGRAM, WASM = 'sky-gallery.data.gz', 'sky-gallery.js.gz', 'sky-gallery.wasm.gz'
LOAD_FAILURES = [
    ('no data file', DATA, None, '', [DATA, 'did not arrive']),
    ('data file cut short', DATA, cut(0.5), '', [DATA, 'damaged or cut short']),
    ('data file garbled', DATA, garbled(0.5), '', [DATA, 'damaged']),
    ('data of another build', DATA, repacked_cut(0.9), '', [DATA, 'two builds']),
    ('no program', PROGRAM, None, '', [PROGRAM, 'did not arrive']),
    ('program cut short', PROGRAM, cut(0.5), '', [PROGRAM, 'damaged or cut short']),
    ('program whole when packed but cut short', PROGRAM, repacked_cut(0.5), '', [PROGRAM, 'whole']),
    ('WebAssembly cut short', WASM, cut(0.5), '', [WASM, 'damaged or cut short']),
    ('WebAssembly that does not compile', WASM, repacked_cut(0.5), '', [WASM, 'cannot run']),
    ('no WebGL', None, None, NO_WEBGL, ['WebGL is not available']),
    ('no DecompressionStream', None, None, 'delete window.DecompressionStream;',
     ['cannot unpack', 'DecompressionStream']),
    ('no WebAssembly', None, None, 'delete window.WebAssembly;', ['cannot run', 'no WebAssembly']),
]


PAGE_DIR = None  # the built page, which the failure cases copy


def broken_page(page_dir, into, name, spoil):
    shutil.copytree(page_dir, into)
    if name is None:
        return
    path = os.path.join(into, name)
    if spoil is None:
        os.remove(path)
    else:
        with open(path, 'rb') as f:
            packed = f.read()
        with open(path, 'wb') as f:
            f.write(spoil(packed))


def run(browser, url, game_dir, out_dir, checks):
    for case, name, spoil, script, words in LOAD_FAILURES:
        with tempfile.TemporaryDirectory(prefix='gallery-broken-page-') as temp:
            copy = os.path.join(temp, 'page')
            broken_page(PAGE_DIR, copy, name, spoil)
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
