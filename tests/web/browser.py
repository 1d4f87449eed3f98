"""Headless Chromium driven through its DevTools protocol, and the page
served on 127.0.0.1, with Python's standard library only.

    with ServedPage(page_dir) as url, Browser() as browser:
        tab = browser.open(url)
        tab.evaluate('1 + 1')

Every wait is bounded; leaving either block stops the browser or the server
whatever happened."""

import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.parse


class Timeout(Exception):
    pass


def find_chromium():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise FileNotFoundError('no Chromium on the PATH (install the chromium package)')


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # The page's files as a static host serves them; its scripts, styles and
    # uncompressed files are sent compressed where the browser accepts it, as
    # most hosts do, so that the transferred sizes are those a player would
    # see. A plain host (compress False) sends every file as it lies, as
    # Python's own server does.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.data': 'application/octet-stream'}
    compressed = {}  # path -> gzip bytes, made once per server
    compress = True
    labels_packed = False

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if self.labels_packed and path.endswith('.gz') and os.path.isfile(path):
            # A host that says a packed file is the file inside sent
            # compressed, which the browser then unpacks itself.
            with open(path, 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path[:-len('.gz')]))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        accepts = self.compress and 'gzip' in self.headers.get('Accept-Encoding', '')
        if accepts and os.path.isfile(path) and path.endswith(('.wasm', '.js', '.data', '.html', '.css')):
            import gzip
            body = self.compressed.get(path)
            if body is None:
                with open(path, 'rb') as f:
                    body = gzip.compress(f.read(), compresslevel=6)
                self.compressed[path] = body
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


@contextlib.contextmanager
def ServedPage(page_dir, compress=True, labels_packed=False):
    """Serves page_dir on 127.0.0.1 on a free port; yields the page's URL.
    compress=False serves every file as it lies, as a host that compresses
    nothing does; labels_packed=True sends each .gz file as its inner file
    compressed in transfer (Content-Encoding: gzip), as some hosts do."""
    handler_class = type('_Handler', (_QuietHandler,), {'compressed': {}, 'compress': compress,
                                                        'labels_packed': labels_packed})
    handler = functools.partial(handler_class, directory=str(page_dir))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f'http://127.0.0.1:{server.server_address[1]}/index.html'
    finally:
        server.shutdown()
        server.server_close()


class _WebSocket:
    """The client side of a WebSocket, enough for the DevTools protocol."""

    def __init__(self, url, timeout):
        parts = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f'GET {parts.path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n'
                   'Upgrade: websocket\r\nConnection: Upgrade\r\n'
                   f'Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n')
        self.sock.sendall(request.encode())
        response = b''
        while b'\r\n\r\n' not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError('the browser closed the DevTools connection')
            response += chunk
        header, self.buffer = response.split(b'\r\n\r\n', 1)
        if b' 101 ' not in header.split(b'\r\n')[0]:
            raise ConnectionError(f'no WebSocket upgrade: {header[:200]!r}')

    def send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            head = struct.pack('!BB', 0x81, 0x80 | length)
        elif length < 65536:
            head = struct.pack('!BBH', 0x81, 0x80 | 126, length)
        else:
            head = struct.pack('!BBQ', 0x81, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError('the browser closed the DevTools connection')
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def receive(self):
        message = b''
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack('!H', self._read(2))[0]
            elif length == 127:
                length = struct.unpack('!Q', self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 8:
                raise ConnectionError('the browser closed the DevTools connection')
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        with contextlib.suppress(OSError):
            self.sock.close()


class Tab:
    """One page target: commands, and the events that came with them."""

    def __init__(self, ws_url, timeout=30):
        self.ws = _WebSocket(ws_url, timeout)
        self.next_id = 0
        self.events = []
        self.timeout = timeout

    def call(self, method, timeout=None, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({'id': wanted, 'method': method, 'params': params}))
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise Timeout(f'{method}: no answer in {timeout or self.timeout} s')
            self.ws.sock.settimeout(remaining)
            try:
                message = json.loads(self.ws.receive())
            except socket.timeout as error:
                raise Timeout(f'{method}: no answer') from error
            if message.get('id') == wanted:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def evaluate(self, expression, timeout=None):
        result = self.call('Runtime.evaluate', timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression[:80]}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_for(self, expression, timeout, poll=0.05):
        """Waits until the expression is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise Timeout(f'not true within {timeout} s: {expression}')
            time.sleep(poll)

    def screenshot_png(self):
        data = self.call('Page.captureScreenshot', format='png')['data']
        return base64.b64decode(data)

    def mouse(self, kind, x, y, button='none', buttons=0, clicks=0):
        self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=clicks)

    def click(self, x, y):
        self.mouse('mouseMoved', x, y)
        self.mouse('mousePressed', x, y, 'left', 1, 1)
        self.mouse('mouseReleased', x, y, 'left', 0, 1)

    KEYS = {
        'ArrowLeft': (37, 'ArrowLeft', ''), 'ArrowRight': (39, 'ArrowRight', ''),
        'Escape': (27, 'Escape', ''), 'F11': (122, 'F11', ''), 'Enter': (13, 'Enter', '\r'),
        'y': (89, 'KeyY', 'y'), 'n': (78, 'KeyN', 'n'),
    }

    def key(self, kind, name):
        code, dom_code, text = self.KEYS[name]
        params = dict(type=kind, key=name if len(name) > 1 else name, code=dom_code,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)
        if kind == 'keyDown' and text:
            params['text'] = text
        self.call('Input.dispatchKeyEvent', **params)

    def close(self):
        self.ws.close()


class Browser:
    """A headless Chromium with a fresh profile, kept off every network but
    the loopback one."""

    def __init__(self, width=1000, height=750, extra_args=()):
        self.width, self.height = width, height
        self.extra_args = list(extra_args)

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix='gallery-chromium-')
        args = [find_chromium(), '--headless=new', '--use-gl=swiftshader',
                '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-quic', '--disable-extensions',
                '--disable-features=Translate,MediaRouter,OptimizationHints',
                '--autoplay-policy=user-gesture-required', '--mute-audio',
                f'--user-data-dir={self.profile}', '--remote-debugging-port=0',
                '--remote-debugging-address=127.0.0.1',
                f'--window-size={self.width},{self.height}', *self.extra_args, 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')  # the sandbox refuses to run as root
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        try:
            port_file = os.path.join(self.profile, 'DevToolsActivePort')
            deadline = time.monotonic() + 30
            while not (os.path.exists(port_file) and open(port_file).read().count('\n') >= 1):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise Timeout('Chromium did not open its DevTools port within 30 s')
                time.sleep(0.05)
            self.port = int(open(port_file).read().split('\n')[0])
        except BaseException:
            self._stop()
            raise
        return self

    def _endpoint(self, path, method='GET'):
        import urllib.request
        request = urllib.request.Request(f'http://127.0.0.1:{self.port}/json/{path}', method=method)
        with urllib.request.urlopen(request, timeout=10) as r:
            body = r.read()
        return json.loads(body) if body.startswith((b'{', b'[')) else body

    def open(self, url, before_load=None):
        """A tab showing url; before_load is a script run in it before the
        page's own scripts. Each call gets a new tab and closes the others:
        what one session left in its tab (input the browser still thinks
        under way, emulation, scripts run on every load) does not reach
        the next."""
        page = self._endpoint('new?about:blank', 'PUT')
        for old in self._endpoint('list'):
            if old['type'] == 'page' and old['id'] != page['id']:
                self._endpoint(f'close/{old["id"]}')
        tab = Tab(page['webSocketDebuggerUrl'])
        tab.call('Page.enable')
        tab.call('Runtime.enable')
        tab.call('Network.enable')
        if before_load:
            tab.call('Page.addScriptToEvaluateOnNewDocument', source=before_load)
        tab.call('Page.navigate', url=url)
        return tab

    def _stop(self):
        if self.process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, 9)
        with contextlib.suppress(subprocess.TimeoutExpired):
            self.process.wait(timeout=10)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __exit__(self, *exc):
        self._stop()
