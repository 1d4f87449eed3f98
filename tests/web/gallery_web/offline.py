"""The page installs and plays offline, on a host of its own (a copy of the
page folder on a port of its own, so that its worker is the only one of
that origin): loaded once, it passes the browser's installability check,
its manifest's icons are the sizes it names, and its worker keeps the
build; with the host stopped and the tab offline, a load plays the game; a
new build served (the copy with a changed program script and data package,
its file list written anew by offline_files.py): the next load runs the new
files, the new worker takes over and leaves no cache of the old build, and
offline the new build plays. Two copies of the page in two folders of one
host each keep their own. From a host that labels the packed files as
compressed transfers the worker keeps the build too. A page whose browser gives it no worker (plain
http from another machine) plays as before, with no error."""

import functools
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from browser import PageServer, ServedPage, _QuietHandler

from .page import SLOW_MACHINE_S, after_each_frame, read_page_file, run_options, start_game

PAGE_DIR = None  # the built page, which this session copies
OFFLINE_FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'web',
                             'offline_files.py')

# Counts the engine's frames, so that a check can see the game running.
FRAME_COUNTER = after_each_frame("() => { window.galleryFrames = (window.galleryFrames || 0) + 1; }")
# What the page's worker holds: whether it controls the page, its state,
# and the caches of the page's builds.
OFFLINE_STATE = """(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return {
    controlled: Boolean(navigator.serviceWorker.controller),
    active: registration && registration.active ? registration.active.state : null,
    waiting: Boolean(registration && (registration.waiting || registration.installing)),
    caches: (await caches.keys()).sort(),
  };
})()"""
# Each icon the manifest names, as the browser decodes it: [named, got].
MANIFEST_ICONS = """(async () => {
  const link = document.querySelector('link[rel=manifest]');
  const manifest = await (await fetch(link.href)).json();
  return Promise.all(manifest.icons.map((icon) => new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`]);
    image.onerror = () => resolve([icon.sizes, 'not loaded']);
    image.src = new URL(icon.src, link.href).href;
  })));
})()"""
MARK = 'window.galleryBuildMark = "the second build";\n'
OLD_SETTING, NEW_SETTING = b'\nCacoScore=10\n', b'\nCacoScore=20\n'


class _Handler(_QuietHandler):
    """Lets the browser keep every file ten minutes without asking again, as
    many static hosts do: a page the browser kept must not hide a new build."""
    compressed = {}

    def send_header(self, keyword, value):
        if keyword.lower() != 'cache-control':
            super().send_header(keyword, value)

    def end_headers(self):
        super().send_header('Cache-Control', 'max-age=600')
        super().end_headers()


class Host:
    """The page's copy served on 127.0.0.1, on the same port each time it
    starts again: the same origin, whose worker outlives a stopped host."""

    def __init__(self, folder):
        self.folder, self.port, self.server = folder, 0, None

    def start(self):
        _Handler.compressed = {}  # the files may have changed since
        handler = functools.partial(_Handler, directory=self.folder)
        self.server = PageServer(('127.0.0.1', self.port), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return f'http://127.0.0.1:{self.port}/index.html'

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


def build_version(folder):
    with open(os.path.join(folder, 'offline-worker.js'), encoding='utf-8') as f:
        return re.search(r"const BUILD = '([0-9a-f]+)'", f.read()).group(1)


def new_build(folder):
    """A changed program script and data package (a setting of the same
    length, raw or in its compressed package), the file list written anew."""
    with open(os.path.join(folder, 'page.js'), 'a', encoding='utf-8') as f:
        f.write(MARK)
    data = sorted(n for n in os.listdir(folder) if n.startswith('sky-gallery.data'))[0]
    path = os.path.join(folder, data)
    with open(path, 'rb') as f:
        packed = f.read()
    compressed = packed[:2] == b'\x1f\x8b'
    raw = gzip.decompress(packed) if compressed else packed
    assert raw.count(OLD_SETTING) == 1, f'{data} holds no {OLD_SETTING!r}'
    raw = raw.replace(OLD_SETTING, NEW_SETTING)
    with open(path, 'wb') as f:
        f.write(gzip.compress(raw, 9, mtime=0) if compressed else raw)
    subprocess.run([sys.executable, OFFLINE_FILES, folder], check=True, stdout=subprocess.DEVNULL)


def offline(tab, on):
    tab.call('Network.emulateNetworkConditions', offline=on, latency=0,
             downloadThroughput=-1, uploadThroughput=-1)


def play_a_little(tab, checks, what):
    """Starts the game and sees its frames come."""
    start_game(tab, checks, time.monotonic())
    try:
        frames = tab.wait_for("galleryPage.state === 'running' && (window.galleryFrames || 0) > 30 "
                              "&& galleryFrames", SLOW_MACHINE_S)
    except Exception as error:
        frames = f"{type(error).__name__}; state {tab.evaluate('galleryPage.state')}"
    checks.that(isinstance(frames, int), f'{what}: the game starts and its frames run',
                f'{frames} frames; {tab.evaluate("galleryPage.failure")}')


def load(tab, url):
    tab.call('Page.navigate', url=url)
    tab.wait_for("document.readyState !== 'loading' && window.galleryPage && "
                 "['ready', 'failed'].includes(galleryPage.state)", SLOW_MACHINE_S)
    return tab.evaluate('galleryPage.state')


def build_of_page(tab):
    """Which build's script and data the page runs."""
    setup = read_page_file(tab, '/setup.ini').replace(b'\r', b'')
    return {'mark': tab.evaluate('window.galleryBuildMark || null'),
            'setting': 'second' if NEW_SETTING in setup else 'first' if OLD_SETTING in setup else None}


def cache_name(tab, build):
    """The name of the cache of this build of the page in this folder."""
    folder = tab.evaluate("new URL('./', location.href).href")
    return f'sky-gallery {folder} {build}'


def kept_only(tab, build, timeout=SLOW_MACHINE_S):
    """Waits until the worker of this build controls the page and its cache
    is the only one; returns what the worker holds then."""
    wanted = cache_name(tab, build)
    try:
        return tab.wait_for(f"""(async () => {{ const s = await {OFFLINE_STATE};
            return s.controlled && s.active === 'activated' && !s.waiting &&
                   s.caches.length === 1 && s.caches[0] === '{wanted}' && s; }})()""", timeout)
    except Exception:
        return tab.evaluate(OFFLINE_STATE)


def run(browser, url, game_dir, out_dir, checks):
    with tempfile.TemporaryDirectory(prefix='gallery-offline-') as temp:
        site = os.path.join(temp, 'page')
        shutil.copytree(PAGE_DIR, site)
        host = Host(site)
        try:
            run_on(browser, host, site, checks)
        finally:
            host.stop()
    two_folders(browser, checks)
    labelled_host(browser, checks)
    no_workers(browser, checks)


def run_on(browser, host, site, checks):
    first = build_version(site)
    page_url = host.start()
    tab = browser.open(page_url, before_load=FRAME_COUNTER + run_options())
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", SLOW_MACHINE_S)
    state = kept_only(tab, first)
    checks.that(state.get('caches') == [cache_name(tab, first)] and state.get('controlled'),
                'after the first load the worker keeps the build and controls the page', str(state))
    errors = tab.call('Page.getInstallabilityErrors').get('installabilityErrors')
    checks.that(errors == [], 'the browser finds the page installable', str(errors))
    icons = tab.evaluate(MANIFEST_ICONS)
    checks.that(sorted(icons) == [['192x192', '192x192'], ['512x512', '512x512']],
                "the manifest's icons are pictures of the sizes it names", str(icons))

    # Offline: no host, and no network for the tab. The tab's emulation
    # does not reach the worker's own fetches (with the host up the worker
    # still fetches index.html from it): the stopped host is what keeps the
    # worker off the network.
    host.stop()
    offline(tab, True)
    state = load(tab, page_url)
    checks.that(state == 'ready', 'offline, the page loads its game from what the worker kept',
                f"state {state}: {tab.evaluate('galleryPage.failure')}")
    if state == 'ready':
        play_a_little(tab, checks, 'offline')

    # A new build on the host: the next load takes it, every file of it.
    new_build(site)
    second = build_version(site)
    host.start()
    offline(tab, False)
    state = load(tab, page_url)
    got = build_of_page(tab) if state == 'ready' else state
    checks.that(second != first and got == {'mark': 'the second build', 'setting': 'second'},
                'a new build served: the next load runs its changed script and data',
                f'build {first} then {second}: {got}')
    state = kept_only(tab, second)
    checks.that(state.get('caches') == [cache_name(tab, second)] and state.get('controlled'),
                'the new build\'s worker takes over and deletes the old build\'s cache', str(state))
    # An older page still loading asks for its own build's files, which the
    # host no longer has: it gets an error, never the newer file.
    current = tab.evaluate("Object.entries(JSON.parse(document.getElementById('page-files')"
                           ".textContent)).find(([name]) => name.startsWith('sky-gallery.js'))[1]")
    stale = current.split('?')[0] + '?v=0123456789abcdef'
    asked = {name: tab.evaluate(f"fetch('{name}').then((r) => r.status, () => 'refused')")
             for name in (stale, current)}
    checks.that(list(asked.values()) == ['refused', 200],
                "a file asked for by another build's name is refused, one by this build's given",
                str(asked))

    # As a home screen starts it: the manifest's start_url, the folder.
    host.stop()
    offline(tab, True)
    state = load(tab, page_url.rsplit('/', 1)[0] + '/')
    got = build_of_page(tab) if state == 'ready' else state
    checks.that(got == {'mark': 'the second build', 'setting': 'second'},
                'offline after the update, the new build plays, from the page\'s folder', str(got))
    if state == 'ready':
        play_a_little(tab, checks, 'offline, the new build')
    offline(tab, False)
    tab.close()


# As in a page over plain http from another machine: the browser gives it
# no service worker.
NO_WORKERS = 'delete Navigator.prototype.serviceWorker;'


def two_folders(browser, checks):
    """Two copies of the page in two folders of one host: each installable
    there, each with its worker and its cache, which the other's leaves."""
    build = build_version(PAGE_DIR)
    with tempfile.TemporaryDirectory(prefix='gallery-offline-folders-') as temp:
        for folder in ('one', 'two'):
            shutil.copytree(PAGE_DIR, os.path.join(temp, folder))
        with ServedPage(temp) as url:
            root = url.rsplit('/', 1)[0]
            tab = browser.open(f'{root}/one/index.html', before_load=run_options())
            tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", SLOW_MACHINE_S)
            first = kept_only(tab, build)
            load(tab, f'{root}/two/index.html')
            try:
                tab.wait_for("""(async () => { const s = await """ + OFFLINE_STATE + """;
                    return s.controlled && s.active === 'activated' && s.caches.length === 2; })()""",
                             SLOW_MACHINE_S)
            except Exception:
                pass
            caches = tab.evaluate(OFFLINE_STATE)['caches']
            errors = tab.call('Page.getInstallabilityErrors').get('installabilityErrors')
            wanted = sorted(f'sky-gallery {root}/{folder}/ {build}' for folder in ('one', 'two'))
            checks.that(first.get('controlled') and caches == wanted and errors == [],
                        'two copies of the page in two folders of one host: each installable, '
                        'each keeps its own build', f'{caches}; installability errors {errors}')
            tab.close()


def labelled_host(browser, checks):
    """A host that sends the packed files labelled as compressed in transfer
    (the browser unpacks them): the worker checks what arrives against the
    hashes of the files inside and keeps the build."""
    with ServedPage(PAGE_DIR, labels_packed=True) as url:
        tab = browser.open(url, before_load=run_options())
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", SLOW_MACHINE_S)
        state = kept_only(tab, build_version(PAGE_DIR))
        checks.that(state.get('caches') == [cache_name(tab, build_version(PAGE_DIR))],
                    'from a host that labels the packed files as compressed the worker keeps the build',
                    str(state))
        tab.close()


def no_workers(browser, checks):
    with ServedPage(PAGE_DIR) as url:
        tab = browser.open(url, before_load=NO_WORKERS + FRAME_COUNTER + run_options())
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", SLOW_MACHINE_S)
        play_a_little(tab, checks, 'without service workers')
        said = [e['params'] for e in tab.events
                if e['method'] == 'Runtime.exceptionThrown' or
                (e['method'] == 'Runtime.consoleAPICalled' and e['params']['type'] == 'error')]
        checks.that(tab.evaluate("typeof navigator.serviceWorker") == 'undefined' and not said,
                    'a browser without service workers plays the page with no error line',
                    str(said)[:300])
        tab.close()
