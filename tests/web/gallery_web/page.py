"""What every session of the page uses: the waits, the settings and run
options a game starts with, the captured frames read from the page's
files, the page's points and keys."""

import base64
import json
import os
import time

from gallery_e2e import frames as F, images, layout as L
from gallery_e2e.game import settings_text


# How long a loaded machine may take to show what a step waits for: each
# wait ends as soon as what it waits for is there.
SLOW_MACHINE_S = 60

# Settings under which no caco and no skull comes in a session's time.
NO_ENEMIES = {'CacoTime': 100000000, 'LostTime': 100000000}
# A firing frame of the gun shown this long (ms): a shot's cycle, four of
# them and a pause, takes over four seconds.
SLOW_GUN_MS = 1000

# Watches what the page sends to the speakers: every node connected to an
# audio destination also feeds an analyser, whose peak the test reads.
AUDIO_PROBE = """
(() => {
  const analysers = [];
  const contexts = new Set();
  let peak = 0;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (typeof AudioDestinationNode !== 'undefined' && target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      analysers.push(analyser);
      contexts.add(this.context);
    }
    return connect.call(this, target, ...rest);
  };
  const buffer = new Float32Array(2048);
  setInterval(() => {
    for (const analyser of analysers) {
      analyser.getFloatTimeDomainData(buffer);
      for (const v of buffer) peak = Math.max(peak, Math.abs(v));
    }
  }, 15);
  window.galleryAudio = {
    takePeak() { const p = peak; peak = 0; return p; },
    outputs() { return analysers.length; },
    states() { return [...contexts].map((c) => c.state); },
  };
})();
"""
# Which of the panel's help texts shows: the mouse and keys', the touch
# screen's or the gamepad's.
HELP_SHOWN = ("['help', 'help-touch', 'help-pad'].filter((id) => "
              "getComputedStyle(document.getElementById(id)).display !== 'none')")


def after_each_frame(hook):
    """A script to run before the page's that calls hook, a script's
    function, with the page's Module after each of the engine's frames.
    The runtime may read Module.postMainLoop only once, as it loads (newer
    ones do), so the hook goes on the page's Module as the page publishes
    it: one set on the running page is never called."""
    return """
(() => {
  const hook = """ + hook + """;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      value.postMainLoop = () => hook(value);
    },
  });
})();
"""


def run_options(env=None, files=None):
    return 'window.galleryRunOptions = ' + json.dumps({'env': env or {}, 'files': files or {}}) + ';'


def read_page_file(tab, path):
    data = tab.evaluate(f"""(() => {{
        const bytes = Module.FS.readFile({json.dumps(path)});
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }})()""")
    return base64.b64decode(data)


def capture_numbers(tab):
    names = tab.evaluate("Module.FS.readdir('/captures')")
    return sorted(int(n[6:-4]) for n in names if n.startswith('frame-') and n.endswith('.png'))


def read_capture(tab, number, out_dir, prefix):
    path = os.path.join(out_dir, f'{prefix}-frame-{number}.png')
    with open(path, 'wb') as f:
        f.write(read_page_file(tab, f'/captures/frame-{number}.png'))
    return images.read_png(path)


def latest_capture(tab, out_dir, prefix, after=0, timeout=SLOW_MACHINE_S):
    """The newest captured frame later than `after`: (number, image)."""
    deadline = time.monotonic() + timeout
    while True:
        numbers = [n for n in capture_numbers(tab) if n > after]
        if numbers:
            # The newest file may be half written in this very frame.
            time.sleep(0.05)
            return numbers[-1], read_capture(tab, numbers[-1], out_dir, prefix)
        if time.monotonic() > deadline:
            raise TimeoutError(f'no frame after {after} captured within {timeout} s')
        time.sleep(0.05)


CANVAS_SIZES = ("(() => { const c = document.getElementById('canvas'); "
                "const r = c.getBoundingClientRect(); "
                "return [Math.round(r.width), Math.round(r.height), c.width, c.height]; })()")


def game_point(tab, x, y):
    """Page coordinates of the game's pixel x, y (the picture is scaled into
    the canvas with its proportions kept)."""
    r = tab.evaluate("(() => { const r = document.getElementById('canvas')"
                     ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    scale = min(r[2] / 640, r[3] / 480)
    left = r[0] + (r[2] - 640 * scale) / 2
    top = r[1] + (r[3] - 480 * scale) / 2
    return left + (x + 0.5) * scale, top + (y + 0.5) * scale


def click_element(tab, element_id):
    x, y = tab.evaluate(f"(() => {{ const r = document.getElementById('{element_id}')"
                        ".getBoundingClientRect(); return [r.left + r.width / 2, "
                        "r.top + r.height / 2]; })()")
    tab.click(x, y)


def press(tab, key, hold=0.1):
    tab.key('keyDown', key)
    time.sleep(hold)
    tab.key('keyUp', key)


def setup_text(game_dir, overrides):
    with open(os.path.join(game_dir, 'setup.ini'), encoding='cp1251') as f:
        return settings_text(f.read(), overrides)


def capture_every(step, last):
    return ','.join(str(n) for n in range(1, last, step))


def start_game(tab, checks, started):
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
    checks.that(tab.evaluate("document.getElementById('start').hidden === false"),
                'the page offers "click to start" once its data is loaded',
                f'{time.monotonic() - started:.2f} s after navigation')
    click_element(tab, 'start')
    tab.wait_for("galleryPage.state !== 'ready'", SLOW_MACHINE_S)


# Hides the tab as the browser does: document.hidden, the event, and no
# display frames until it is shown again.
HIDABLE_TAB = """(() => {
  let hidden = false;
  const waiting = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => hidden ? (waiting.push(callback), 0) : request(callback);
  Object.defineProperty(document, 'hidden', {get: () => hidden});
  Object.defineProperty(document, 'visibilityState', {get: () => hidden ? 'hidden' : 'visible'});
  window.galleryTab = {
    hide() { hidden = true; document.dispatchEvent(new Event('visibilitychange')); },
    show() {
      hidden = false;
      document.dispatchEvent(new Event('visibilitychange'));
      for (const callback of waiting.splice(0)) request(callback);
    },
  };
})();"""


def middle_aim_shares(tab, game_dir, out_dir, prefix):
    """The latest captured frame's number, and how much of the crosshair's
    and the gun's places for an aim at the picture's middle (320, 240) are
    drawn over, against the sky at the frame's view."""
    number, frame = latest_capture(tab, out_dir, prefix)
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, _ = sky.best_offset(frame, L.UPPER_SKY, range(-384, 1, 2))
    sky_frame = sky.frame(offset)
    x, y = L.crosshair_for_mouse(320, 240)
    places = [L.crosshair(x, y), L.gun_at_rest(x)]
    return number, [F.share_differing(frame, sky_frame, r) for r in places]
