#!/usr/bin/env python3
"""Load and start figures of the web page in headless Chromium:
    page_load.py [PAGE_DIR] [RUNS]
PAGE_DIR is the built page (build/web/page by default). The page is served
on 127.0.0.1 twice: by a plain host, which sends every file as it lies (as
`python3 -m http.server` does), and by a compressing one, which sends what
it can compressed (gzip) as most static hosts do; each run in a fresh
browser profile (nothing cached). Prints for each host, per file, the bytes
transferred and the bytes the page received after the transfer's own
unpacking, then the median over RUNS (5) of: the time from navigation until
the page offers "click to start", and from the click until the first frame
is drawn."""

import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests', 'web'))

from browser import Browser, ServedPage  # noqa: E402

FIRST_FRAME_OPTIONS = ("window.galleryRunOptions = {env: {VELMORINE_CAPTURE_FRAMES: '1', "
                       "VELMORINE_CAPTURE_DIR: '/captures'}, files: {'/captures/.keep': ''}};")


def one_run(url):
    with Browser() as browser:
        started = time.monotonic()
        tab = browser.open(url, before_load=FIRST_FRAME_OPTIONS)
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60, poll=0.01)
        ready = time.monotonic()
        tab.evaluate("document.getElementById('start').click()")
        clicked = time.monotonic()
        tab.wait_for("Module.FS.analyzePath('/captures/frame-1.png').exists", 10, poll=0.01)
        first = time.monotonic()
        # What came over the wire: every response's transferred and received size.
        tab.evaluate('1')
        names, sizes = {}, {}
        for event in tab.events:
            params = event.get('params', {})
            if event['method'] == 'Network.responseReceived':
                url = params['response']['url']
                if url.startswith('http'):  # not the page's own unpacked script (blob:)
                    names[params['requestId']] = url.rsplit('/', 1)[-1]
            elif event['method'] == 'Network.dataReceived':
                entry = sizes.setdefault(params['requestId'], [0, 0])
                entry[1] += params['dataLength']
            elif event['method'] == 'Network.loadingFinished':
                sizes.setdefault(params['requestId'], [0, 0])[0] = params['encodedDataLength']
        files = {names[r]: s for r, s in sizes.items() if r in names}
        tab.close()
    return ready - started, first - clicked, files


def one_host(page_dir, runs, compress):
    loads, starts, files = [], [], {}
    with ServedPage(page_dir, compress=compress) as url:
        for _ in range(runs):
            load, start, files = one_run(url)
            loads.append(load)
            starts.append(start)
    print(f'{"file":<22} {"transferred":>12} {"received":>12}')
    for name in sorted(files):
        sent, unpacked = files[name]
        print(f'{name:<22} {sent:>12,} {unpacked:>12,}')
    print(f'{"total":<22} {sum(s for s, _ in files.values()):>12,} '
          f'{sum(u for _, u in files.values()):>12,}')
    print(f'navigation to "click to start": median {statistics.median(loads) * 1000:.0f} ms '
          f'(min {min(loads) * 1000:.0f}, max {max(loads) * 1000:.0f}, {runs} runs)')
    print(f'click to first frame:           median {statistics.median(starts) * 1000:.0f} ms '
          f'(min {min(starts) * 1000:.0f}, max {max(starts) * 1000:.0f})')


def main(argv):
    page_dir = argv[1] if len(argv) > 1 else 'build/web/page'
    runs = int(argv[2]) if len(argv) > 2 else 5
    print('A plain host (sends every file as it lies):')
    one_host(page_dir, runs, compress=False)
    print()
    print('A compressing host (gzip where the browser accepts it):')
    one_host(page_dir, runs, compress=True)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
