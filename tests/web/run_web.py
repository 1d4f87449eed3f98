#!/usr/bin/env python3
"""The web page in a real browser (headless Chromium), served on 127.0.0.1:
    run_web.py PAGE_DIR GAME_DIR OUT_DIR
PAGE_DIR is the built page (build/web/page), GAME_DIR the native build's
game folder (for the same frames played on the desktop), OUT_DIR keeps the
captures and screenshots. Needs root for the desktop run's namespace.

Sessions:
  play     the page loads, "click to start" starts the game, the first frame
           comes; a click fires (a round leaves the ammo row and the fire
           sample sounds); an arrow key scrolls; Esc ends the game into the
           end state with sound stopped; "play again" brings the page back
  music    the tune sounds from the start (the sound library's Timidity)
  lost     a fast game is lost, the restart prompt comes, Y starts anew
  pad      a gamepad plugged in while the game runs (a scripted one in place
           of the browser's): A fires, the right shoulder scrolls, Back held
           a second ends the game
  desktop  a scripted run with the fixed step in the page and on the
           desktop: the captured frames agree within the tolerance below
  missing-engine
           the page's files without the engine's file: the message is
           shown in the page and the program ends
  touch    a phone upright, then turned: the page's controls beside the
           picture, thumb-sized and off it; a tap starts the game, a tap on
           the sky fires where it touched, a finger held keeps firing and
           dragged moves the crosshair, the on-screen arrows scroll, the
           reload control fills the ammo row; a control under two fingers
           holds until the last lifts and lets go as the tab hides, and
           works again after; no browser gesture is left on
  touch-lost
           a lost game on a phone: Y and N show with the restart prompt
           only; the on-screen Y starts a new game, the N ends the next one
  no-touch a desktop-sized page without touch shows no on-screen controls
  damaged-files
           the page's files without the crosshair's picture: after the
           first frame the page's message names it, the game stands still
           until OK, then plays on
  display-rates
           animation frames held to 30 a second, then (in a browser of its
           own) with the frame limit off: 60 steps a second of page time,
           an arrow held scrolls the sky as far a second as on the
           desktop, and a click quicker than a step fires
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, '..', 'e2e'))

from browser import Browser, ServedPage  # noqa: E402
from gallery_e2e import frames as F  # noqa: E402
from gallery_e2e import images  # noqa: E402
from gallery_e2e import layout as L  # noqa: E402
from gallery_e2e.checks import Checks  # noqa: E402
from gallery_e2e.game import GameCopy, settings_text  # noqa: E402
from gallery_e2e.lost_game import SETTINGS as LOSING_SETTINGS  # noqa: E402

# The browser draws with its own renderer (WebGL), which rounds differently
# at the edges of stretched pictures and in blended pixels: a frame agrees
# with the desktop's when at most this share of its pixels differ by more
# than CHANNEL_TOLERANCE in a colour channel.
CHANNEL_TOLERANCE = 40
MAX_DIFFERING_SHARE = 0.02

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


# A gamepad of the browser's standard layout, scripted: it stands in the
# browser's gamepad list (navigator.getGamepads) from the start of the page,
# is plugged in with a "gamepadconnected" event, and each change of a button
# or an axis gives it a new timestamp, as the browser's pads have.
SCRIPTED_GAMEPAD = """
(() => {
  const pads = [];
  navigator.getGamepads = () => pads.slice();
  const button = () => ({pressed: false, touched: false, value: 0});
  let pad = null;
  const changed = () => { pad.timestamp = performance.now(); };
  window.galleryPad = {
    plugIn() {
      pad = {id: 'Scripted pad (STANDARD GAMEPAD)', index: 0, connected: true,
             mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
             buttons: Array.from({length: 17}, button)};
      pads[0] = pad;
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', {value: pad});
      window.dispatchEvent(event);
    },
    button(n, down) {
      pad.buttons[n] = {pressed: down, touched: down, value: down ? 1 : 0};
      changed();
    },
    axis(n, value) { pad.axes[n] = value; changed(); },
  };
})();
"""
# Which of the panel's help texts shows: the mouse and keys', the touch
# screen's or the gamepad's.
HELP_SHOWN = ("['help', 'help-touch', 'help-pad'].filter((id) => "
              "getComputedStyle(document.getElementById(id)).display !== 'none')")
# Buttons of the standard layout.
PAD_A, PAD_RIGHT_SHOULDER, PAD_BACK = 0, 5, 8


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


def play_session(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        # Without the music the sound after the shot is the shot's. The
        # game's timers run on the clock, not on frames, and a loaded machine
        # may stretch the steps below: no enemy comes to win the game, and
        # the gun takes seconds to be ready again, so that a click held down
        # longer than asked still fires once.
        files={'/captures/.keep': '',
               '/setup.ini': setup_text(game_dir, {'Music': 0, 'ShootSpeed': SLOW_GUN_MS,
                                                   **NO_ENEMIES})})
    started = time.monotonic()
    tab = browser.open(url, before_load=AUDIO_PROBE + options)
    start_game(tab, checks, started)
    clicked = time.monotonic()
    number, first = latest_capture(tab, out_dir, 'play')
    # The time is told, not judged: it is the machine's as much as the page's.
    checks.that(min(capture_numbers(tab)) == 1, 'the game runs from its first frame after the start click',
                f'first capture seen {time.monotonic() - clicked:.2f} s after the click, '
                f'the newest then frame {number}')
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, differing = sky.best_offset(first, L.UPPER_SKY, range(-384, 1, 2))
    checks.that(differing < 0.05, 'the first frame shows the sky', f'{differing:.3f} of it differs')
    checks.that(L.glyph_count(first, L.HEALTH_TEXT) == 3, 'the first frame shows the health "100"')
    sky_frame = sky.frame(offset)
    checks.that(L.bullets_shown(first, sky_frame) == [True] * 5, 'five rounds in the ammo row',
                str(L.bullets_shown(first, sky_frame)))
    with open(os.path.join(out_dir, 'page-playing.png'), 'wb') as f:
        f.write(tab.screenshot_png())
    # The game draws its own 640x480, however large the window: the page
    # scales the picture.
    page_w, page_h, buffer_w, buffer_h = tab.evaluate(CANVAS_SIZES)
    checks.that([buffer_w, buffer_h] == [640, 480],
                'the picture is drawn at the game\'s size and scaled by the page',
                f'canvas {page_w}x{page_h} on the page, drawing buffer {buffer_w}x{buffer_h}')

    # A click fires. The frames after it are looked at until one shows the
    # round gone, for as long as a loaded machine may take to get there.
    x, y = game_point(tab, 320, 200)
    tab.mouse('mouseMoved', x, y)
    time.sleep(0.4)
    quiet = tab.evaluate('galleryAudio.takePeak()')
    number, _ = latest_capture(tab, out_dir, 'play')
    pressed = time.monotonic()
    tab.mouse('mousePressed', x, y, 'left', 1, 1)
    time.sleep(0.05)
    tab.mouse('mouseReleased', x, y, 'left', 0, 1)
    held = time.monotonic() - pressed
    # Without an arrow key the view stays where the first frame showed it.
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, shot = latest_capture(tab, out_dir, 'play', after=number, timeout=SLOW_MACHINE_S)
        shown = L.bullets_shown(shot, sky_frame)
        if shown.count(True) != 5 or time.monotonic() > deadline:
            break
    # The sample has started by the frame that shows the shot.
    time.sleep(0.3)
    loud = tab.evaluate('galleryAudio.takePeak()')
    checks.that(shown.count(True) == 4, 'a click fires: a round leaves the ammo row',
                f'frame {number}: {shown}; the button was down for at most {held:.2f} s')
    checks.that(tab.evaluate('galleryAudio.outputs()') >= 1 and loud > 0.02,
                'the page sounds after the first click: the fire sample plays',
                f'peak {quiet:.4f} before the shot, {loud:.4f} after')

    # An arrow key scrolls, from where the view has stood since the first frame.
    before = offset
    # Held until the frames show a scroll of 10 frames or more (2 pixels a
    # frame), however long a loaded machine takes to pass the key on.
    tab.key('keyDown', 'ArrowRight')
    deadline = time.monotonic() + SLOW_MACHINE_S
    try:
        while True:
            number, scrolled = latest_capture(tab, out_dir, 'play', after=number,
                                              timeout=SLOW_MACHINE_S)
            # The right arrow only moves the view one way.
            after, differing = sky.best_offset(scrolled, L.UPPER_SKY, range(-384, before + 1, 2))
            if after <= before - 20 or time.monotonic() > deadline:
                break
    finally:
        tab.key('keyUp', 'ArrowRight')
    checks.that(after <= before - 20 and differing < 0.1, 'the right arrow scrolls the sky',
                f'view offset {before} before, {after} after ({differing:.3f} differs) by frame '
                f'{number}; health digits {L.glyph_count(scrolled, L.HEALTH_TEXT)}')

    # Esc ends the game into the end state.
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    checks.that(tab.evaluate('galleryPage.exitCode') == 0, 'Esc ends the program with exit code 0',
                f"exit code {tab.evaluate('galleryPage.exitCode')}")
    checks.that(tab.evaluate("document.getElementById('overlay').classList.contains('shown') && "
                             "document.getElementById('status').textContent.includes('ended') && "
                             "!document.getElementById('again').hidden"),
                'the page says that the game has ended and offers to play again')
    states = tab.evaluate('galleryAudio.states()')
    checks.that(states and 'running' not in states, 'the sound stops with the game',
                f'audio output states {states}')
    time.sleep(0.3)
    with open(os.path.join(out_dir, 'page-ended.png'), 'wb') as f:
        f.write(tab.screenshot_png())
    click_element(tab, 'again')
    time.sleep(0.5)
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
    checks.that(True, '"play again" loads the game anew')
    tab.close()


def lost_session(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(5, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, {**LOSING_SETTINGS, 'Music': 0})})
    tab = browser.open(url, before_load=options)
    start_game(tab, checks, time.monotonic())
    x, y = game_point(tab, 400, 100)
    tab.mouse('mouseMoved', x, y)
    number, prompt_at = 0, None
    deadline = time.monotonic() + SLOW_MACHINE_S
    while prompt_at is None and time.monotonic() < deadline:
        number, frame = latest_capture(tab, out_dir, 'lost', after=number)
        if L.glyph_count(frame, L.PROMPT_TEXT) >= 12:
            prompt_at = number
    if not checks.that(prompt_at is not None, 'a lost game reaches the restart prompt',
                       f'last frame seen {number}'):
        return
    checks.that(L.glyph_count(frame, L.HEALTH_TEXT) <= 1, 'the health is 0 at the prompt')
    press(tab, 'y')
    restarted = False
    deadline = time.monotonic() + SLOW_MACHINE_S
    while not restarted and time.monotonic() < deadline:
        number, frame = latest_capture(tab, out_dir, 'lost', after=number)
        restarted = (L.glyph_count(frame, L.PROMPT_TEXT) < 3 and
                     L.glyph_count(frame, L.HEALTH_TEXT) == 3)
    checks.that(restarted, 'Y starts a new game with the health "100"', f'frame {number}')
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()


def pad_session(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '',
               '/setup.ini': setup_text(game_dir, {'Music': 0, 'ShootSpeed': SLOW_GUN_MS,
                                                   **NO_ENEMIES})})
    tab = browser.open(url, before_load=SCRIPTED_GAMEPAD + options)
    start_game(tab, checks, time.monotonic())
    number, first = latest_capture(tab, out_dir, 'pad')
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, _ = sky.best_offset(first, L.UPPER_SKY, range(-384, 1, 2))
    sky_frame = sky.frame(offset)
    tab.evaluate('galleryPad.plugIn()')
    shown = tab.evaluate(HELP_SHOWN)
    checks.that(shown == ['help-pad'], "with a pad the page's help speaks of the pad", str(shown))

    # A fires: a press as short as a player's still shows.
    tab.evaluate(f'galleryPad.button({PAD_A}, true)')
    time.sleep(0.05)
    tab.evaluate(f'galleryPad.button({PAD_A}, false)')
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, shot = latest_capture(tab, out_dir, 'pad', after=number)
        shown = L.bullets_shown(shot, sky_frame)
        if shown.count(True) != 5 or time.monotonic() > deadline:
            break
    checks.that(shown.count(True) == 4, 'A on a gamepad plugged in while the game runs fires',
                f'frame {number}: {shown}')
    with open(os.path.join(out_dir, 'page-pad-shot.png'), 'wb') as f:
        f.write(tab.screenshot_png())

    # The right shoulder held scrolls, as the right arrow does.
    tab.evaluate(f'galleryPad.button({PAD_RIGHT_SHOULDER}, true)')
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, scrolled = latest_capture(tab, out_dir, 'pad', after=number)
        after, differing = sky.best_offset(scrolled, L.UPPER_SKY, range(-384, offset + 1, 2))
        if after <= offset - 20 or time.monotonic() > deadline:
            break
    tab.evaluate(f'galleryPad.button({PAD_RIGHT_SHOULDER}, false)')
    checks.that(after <= offset - 20 and differing < 0.1, "the pad's right shoulder scrolls the sky",
                f'view offset {offset} before, {after} after by frame {number}')

    # Back held a second ends the game; a tap before does not.
    tab.evaluate(f'galleryPad.button({PAD_BACK}, true)')
    time.sleep(0.1)
    tab.evaluate(f'galleryPad.button({PAD_BACK}, false)')
    time.sleep(0.3)
    checks.that(tab.evaluate("galleryPage.state") != 'ended', 'a tap of Back does not end the game')
    tab.evaluate(f'galleryPad.button({PAD_BACK}, true)')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    checks.that(tab.evaluate('galleryPage.exitCode') == 0, 'Back held ends the game, exit code 0')
    tab.close()


def desktop_session(browser, url, game_dir, out_dir, checks):
    script = '1 mouse 300 200\n40 down right\n70 up right\n80 mouse 500 150\n'
    frames = (1, 30, 60, 90)
    quit_after = 95
    with GameCopy(game_dir, os.path.join(out_dir, 'desktop')) as game:
        desktop = game.run(script, capture=frames, quit_after=quit_after)
    if not checks.that(sorted(desktop.captures) == list(frames), 'the desktop run captures its frames',
                       f'exit {desktop.exit_code}, {desktop.stderr.strip()[:200]}'):
        return
    options = run_options(
        env={'VELMORINE_FIXED_STEP': '1', 'VELMORINE_INPUT_SCRIPT': '/script.txt',
             'VELMORINE_CAPTURE_FRAMES': ','.join(map(str, frames)), 'VELMORINE_CAPTURE_DIR': '/captures',
             'VELMORINE_QUIT_AFTER_FRAMES': str(quit_after)},
        files={'/captures/.keep': '', '/script.txt': script})
    tab = browser.open(url, before_load=options)
    start_game(tab, checks, time.monotonic())
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    for number in frames:
        page = read_capture(tab, number, out_dir, 'desktop-page')
        reference = desktop.capture(number)
        differing = total = 0
        for yy in range(0, 480, 2):
            for xx in range(0, 640, 2):
                total += 1
                if not F.close(page.pixel(xx, yy), reference.pixel(xx, yy), CHANNEL_TOLERANCE):
                    differing += 1
        share = differing / total
        checks.that(share <= MAX_DIFFERING_SHARE,
                    f'frame {number} in the page matches the desktop build\'s',
                    f'{share:.4f} of the pixels differ by more than {CHANNEL_TOLERANCE} '
                    f'(at most {MAX_DIFFERING_SHARE})')
    tab.close()


def music_session(browser, url, game_dir, out_dir, checks):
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


def missing_engine_session(browser, url, game_dir, out_dir, checks):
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


# Phone screens in CSS pixels, upright and turned.
PORTRAIT = (390, 844)
LANDSCAPE = (844, 390)
THUMB_PX = 48  # the smallest control a thumb hits surely


def emulate_phone(tab, size):
    """Makes the tab a phone's screen of that size, with touch."""
    width, height = size
    orientation = ({'type': 'portraitPrimary', 'angle': 0} if height > width
                   else {'type': 'landscapePrimary', 'angle': 90})
    tab.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
             deviceScaleFactor=2, mobile=True, screenOrientation=orientation)
    tab.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)


def open_on_phone(browser, url, size, before_load):
    """The page on a phone: the screen is set before the page loads, so
    that the page sees a touch screen from its start."""
    tab = browser.open('about:blank')
    emulate_phone(tab, size)
    tab.call('Page.addScriptToEvaluateOnNewDocument', source=before_load)
    tab.call('Page.navigate', url=url)
    return tab


def leave_phone(tab):
    tab.call('Emulation.setTouchEmulationEnabled', enabled=False)
    tab.call('Emulation.clearDeviceMetricsOverride')
    tab.close()


def touch(tab, kind, x=0, y=0):
    """One finger: 'touchStart' and 'touchMove' at x, y; 'touchEnd' lifts it."""
    points = [] if kind == 'touchEnd' else [{'x': x, 'y': y, 'id': 1}]
    tab.call('Input.dispatchTouchEvent', type=kind, touchPoints=points)


def tap(tab, x, y, hold=0.05):
    touch(tab, 'touchStart', x, y)
    time.sleep(hold)
    touch(tab, 'touchEnd')


def element_rect(tab, selector):
    return tab.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                        ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")


def centre(rect):
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


def tap_element(tab, selector, hold=0.05):
    tap(tab, *centre(element_rect(tab, selector)), hold=hold)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


# The controls a player can touch now, with their rectangles.
VISIBLE_CONTROLS = """[...document.querySelectorAll('.touch-control, #fullscreen')]
  .filter((e) => e.offsetParent !== null && getComputedStyle(e).visibility === 'visible')
  .map((e) => { const r = e.getBoundingClientRect();
                return [e.getAttribute('aria-label'), [r.left, r.top, r.width, r.height]]; })"""


def check_touch_layout(tab, checks, size, where, wanted):
    """The controls wanted are shown, thumb-sized, on the screen and off the
    picture: below it upright, beside it turned."""
    picture = element_rect(tab, '#canvas')
    shown = dict(tab.evaluate(VISIBLE_CONTROLS))
    checks.that(sorted(shown) == sorted(wanted), f'{where}: the page shows its touch controls',
                f'shown {sorted(shown)}')
    checks.that(abs(picture[2] / picture[3] - 4 / 3) < 0.01,
                f'{where}: the picture keeps its proportions', f'picture {picture}')
    upright = size[1] > size[0]
    placed = []
    for name, r in shown.items():
        beside = (r[1] >= picture[1] + picture[3] - 0.5 if upright else
                  r[0] + r[2] <= picture[0] + 0.5 or r[0] >= picture[0] + picture[2] - 0.5)
        on_screen = r[0] >= 0 and r[1] >= 0 and r[0] + r[2] <= size[0] and r[1] + r[3] <= size[1]
        clear = not any(overlaps(r, other) for other_name, other in shown.items() if other_name != name)
        if not (r[2] >= THUMB_PX and r[3] >= THUMB_PX and beside and on_screen and clear):
            placed.append(f'{name} at {[round(v) for v in r]}')
    checks.that(not placed, f'{where}: every control is thumb-sized, on the screen, '
                f'{"below" if upright else "beside"} the picture and clear of the others',
                f'picture at {[round(v) for v in picture]}; misplaced: {placed}')


def start_on_phone(browser, url, game_dir, every, settings, before_load=''):
    """A game started by a tap on an upright phone, capturing every few
    frames, under the shipped settings with these changes."""
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(every, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, settings)})
    tab = open_on_phone(browser, url, PORTRAIT, before_load + options)
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
    tap_element(tab, '#start')
    tab.wait_for("galleryPage.state === 'running'", SLOW_MACHINE_S)
    return tab


def touch_session(browser, url, game_dir, out_dir, checks):
    tab = start_on_phone(browser, url, game_dir, 3, {'Music': 0, 'ShootSpeed': SLOW_GUN_MS, **NO_ENEMIES},
                         HIDABLE_TAB + KEYS_SENT)
    try:
        checks.that(True, 'a tap on "tap to start" starts the game')
        help_shown = tab.evaluate(HELP_SHOWN)
        checks.that(help_shown == ['help-touch'], "on a touch screen the page's help speaks of taps "
                    'and the on-screen controls', str(help_shown))
        play = TouchPlay(tab, checks, out_dir, F.Sky(os.path.join(game_dir, 'data')), 0)
        # The gun follows the crosshair: points left of the ammo row.
        for size, where, point in ((PORTRAIT, 'upright', (200, 120)), (LANDSCAPE, 'turned', (340, 80))):
            emulate_phone(tab, size)
            time.sleep(0.5)  # the page lays itself out anew
            check_touch_layout(tab, checks, size, where,
                               ['Scroll left', 'Scroll right', 'Reload', 'Fullscreen'])
            with open(os.path.join(out_dir, f'touch-{where}.png'), 'wb') as f:
                f.write(tab.screenshot_png())
            play.fire_at(point, where)
            play.scroll('Scroll right', -1, where)
            play.scroll('Scroll left', 1, where)
            play.reload(where)
        play.hold_and_drag((150, 150), (330, 100), 'turned')
        check_fingers_and_hiding(tab, checks, 'Scroll right', 'ArrowRight')
        check_no_gestures(tab, checks)
        tap_element(tab, '#fullscreen')
        full = tab.wait_for("document.fullscreenElement ? document.fullscreenElement.id : ''", 10)
        tap_element(tab, '#fullscreen')
        tab.wait_for('!document.fullscreenElement', 10)
        checks.that(full == 'stage', 'a tap on the fullscreen button goes fullscreen, another one back')
        press(tab, 'Escape')
        tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    finally:
        leave_phone(tab)


# The keys the page sends the program, in the order sent.
KEYS_SENT = """window.galleryKeysSent = [];
for (const type of ['keydown', 'keyup']) {
  window.addEventListener(type, (event) => galleryKeysSent.push(`${type} ${event.code}`), true);
}"""


def check_fingers_and_hiding(tab, checks, control, code):
    """Two fingers on a control: it holds its key until the last one lifts;
    a control held as the tab hides lets its key go, once."""
    x, y = centre(element_rect(tab, f'[aria-label="{control}"]'))
    first, second = {'x': x, 'y': y, 'id': 1}, {'x': x + 6, 'y': y + 6, 'id': 2}
    held = f"document.querySelector('[aria-label=\"{control}\"]').classList.contains('held')"

    def sent():
        time.sleep(0.1)  # the events' way through the browser
        return tab.evaluate('galleryKeysSent.splice(0)'), tab.evaluate(held)

    tab.evaluate('galleryKeysSent.length = 0')
    try:
        tab.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[first])
        tab.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[first, second])
        down = sent()
        # Chromium lifts the fingers a touch end names, the others stay.
        tab.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[second])
        one_lifted = sent()
        checks.that(down == ([f'keydown {code}'], True) and one_lifted == ([], True),
                    f'two fingers on "{control}": it holds its key until the last one lifts',
                    f'sent {down[0]} with both down, {one_lifted[0]} when one lifted; '
                    f'held {one_lifted[1]}')
        tab.evaluate('galleryTab.hide()')
        hidden = sent()
        tab.evaluate('galleryTab.show()')
    finally:
        tab.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
    lifted = sent()
    tap(tab, x, y, hold=0.1)
    tapped = sent()
    checks.that(hidden == ([f'keyup {code}'], False) and lifted == ([], False) and
                tapped == ([f'keydown {code}', f'keyup {code}'], False),
                f'"{control}" held as the tab hides lets its key go, the finger lifted later '
                'sends nothing more, and a tap after that works as before',
                f'sent {hidden[0]} on hiding, {lifted[0]} on lifting, {tapped[0]} on a tap')


# What the browser is told about gestures over the page: headless Chromium
# does not zoom on a synthesized pinch whatever the page says, so the page's
# settings are read where a finger lands (the picture, a control, the free
# space), and a long press's menu event is sent to a control.
GESTURE_SETTINGS = """(() => {
  const at = (x, y) => getComputedStyle(document.elementFromPoint(x, y)).touchAction;
  const c = document.getElementById('canvas').getBoundingClientRect();
  const control = document.querySelector('.touch-control');
  const r = control.getBoundingClientRect();
  const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
  control.dispatchEvent(menu);
  return {picture: at(c.left + c.width / 2, c.top + c.height / 2),
          control: at(r.left + r.width / 2, r.top + r.height / 2),
          free: at(2, innerHeight - 2),
          selection: getComputedStyle(control).userSelect,
          viewport: document.querySelector('meta[name=viewport]').content,
          menu: menu.defaultPrevented};
})()"""


def check_no_gestures(tab, checks):
    got = tab.evaluate(GESTURE_SETTINGS)
    checks.that(got['picture'] == got['control'] == got['free'] == 'none' and
                got['selection'] == 'none' and 'user-scalable=no' in got['viewport'] and got['menu'],
                'no browser gesture over the page: no panning or zooming by touch, no text '
                'selection, no long-press menu', str(got))


class TouchPlay:
    """A game played by touch, checked in its captured frames. The view
    goes on scrolling for as long as a loaded machine takes to pass the
    finger's lifting on, so each step finds the view anew."""

    def __init__(self, tab, checks, out_dir, sky, number):
        self.tab, self.checks, self.out_dir, self.sky = tab, checks, out_dir, sky
        self.number = number

    def view(self):
        """The next frame with its view offset and the bare sky there."""
        self.number, frame = latest_capture(self.tab, self.out_dir, 'touch', after=self.number)
        offset, _ = self.sky.best_offset(frame, L.UPPER_SKY, range(-384, 1, 2))
        return frame, offset, self.sky.frame(offset)

    def frames_until(self, done):
        """Frames after the last one seen, until done(frame) or the time is up."""
        deadline = time.monotonic() + SLOW_MACHINE_S
        while True:
            self.number, frame = latest_capture(self.tab, self.out_dir, 'touch', after=self.number)
            if done(frame) or time.monotonic() > deadline:
                return frame

    def fire_at(self, point, where):
        before, _, sky_frame = self.view()
        # The crosshair covers some 45 % of its square; the page's own
        # rendering of the bare sky differs in a pixel or two.
        mark = L.crosshair(*L.crosshair_for_mouse(*point))
        tap(self.tab, *game_point(self.tab, *point))
        shot = self.frames_until(lambda f: L.bullets_shown(f, sky_frame).count(True) != 5)
        self.checks.that(L.bullets_shown(shot, sky_frame).count(True) == 4 and
                         L.bare(before, sky_frame, mark, at_most=0.05) and
                         L.drawn(shot, sky_frame, mark, at_least=0.3),
                         f'{where}: a tap fires at the tapped place: a round leaves the ammo row, '
                         'the crosshair is where the finger was',
                         f'frame {self.number}: {L.bullets_shown(shot, sky_frame)}; at the place '
                         f'{F.share_differing(before, sky_frame, mark):.3f} of the sky differs '
                         f'before, {F.share_differing(shot, sky_frame, mark):.3f} after')

    def hold_and_drag(self, start, end, where):
        """A finger put down on the sky, dragged and held: the crosshair
        follows it, and the gun fires again when it is ready."""
        _, _, sky_frame = self.view()

        def rounds(frame):
            return L.bullets_shown(frame, sky_frame).count(True)

        mark = L.crosshair(*L.crosshair_for_mouse(*end))
        touch(self.tab, 'touchStart', *game_point(self.tab, *start))
        try:
            self.frames_until(lambda f: rounds(f) < 5)
            x, y = game_point(self.tab, *end)
            touch(self.tab, 'touchMove', x, y)
            frame = self.frames_until(lambda f: rounds(f) < 4 and L.drawn(f, sky_frame, mark, 0.3))
        finally:
            touch(self.tab, 'touchEnd')
        self.checks.that(rounds(frame) == 3 and L.drawn(frame, sky_frame, mark, 0.3),
                         f'{where}: a finger held on the sky keeps firing, and dragged, '
                         'the crosshair follows it',
                         f'frame {self.number}: {L.bullets_shown(frame, sky_frame)}; at the end of '
                         f'the drag {F.share_differing(frame, sky_frame, mark):.3f} of the sky differs')

    def scroll(self, control, direction, where):
        """Holds an arrow until the frames show 10 steps' scroll or more."""
        _, before, _ = self.view()
        wanted = range(before, 1, 2) if direction > 0 else range(-384, before + 1, 2)
        touch(self.tab, 'touchStart', *centre(element_rect(self.tab, f'[aria-label="{control}"]')))
        try:
            frame = self.frames_until(lambda f: abs(self.sky.best_offset(f, L.UPPER_SKY, wanted)[0]
                                                    - before) >= 20)
        finally:
            touch(self.tab, 'touchEnd')
        after, differing = self.sky.best_offset(frame, L.UPPER_SKY, wanted)
        self.checks.that(abs(after - before) >= 20 and differing < 0.1,
                         f'{where}: the on-screen "{control}" scrolls the sky',
                         f'view offset {before} before, {after} after ({differing:.3f} differs)')

    def reload(self, where):
        """Holds reload until the gun is ready and the row is full."""
        _, _, sky_frame = self.view()
        touch(self.tab, 'touchStart', *centre(element_rect(self.tab, '[aria-label="Reload"]')))
        try:
            frame = self.frames_until(lambda f: L.bullets_shown(f, sky_frame) == [True] * 5)
        finally:
            touch(self.tab, 'touchEnd')
        self.checks.that(L.bullets_shown(frame, sky_frame) == [True] * 5,
                         f'{where}: the on-screen reload fills the ammo row',
                         f'frame {self.number}: {L.bullets_shown(frame, sky_frame)}')


def touch_lost_session(browser, url, game_dir, out_dir, checks):
    tab = start_on_phone(browser, url, game_dir, 5, {**LOSING_SETTINGS, 'Music': 0, 'GameOverTime': 60})
    playing = ['Scroll left', 'Scroll right', 'Reload', 'Fullscreen']
    try:
        check_touch_layout(tab, checks, PORTRAIT, 'upright, playing', playing)
        for size, where, answer in ((PORTRAIT, 'upright', 'Y: a new game'), (LANDSCAPE, 'turned', 'N: quit')):
            emulate_phone(tab, size)
            tab.wait_for('galleryTouch.promptShown', SLOW_MACHINE_S)
            # The newest capture may be of a frame before the prompt's.
            _, frame = latest_capture(tab, out_dir, 'touch-lost', after=max(capture_numbers(tab)))
            checks.that(L.glyph_count(frame, L.PROMPT_TEXT) >= 12,
                        f'{where}: Y and N come with the restart prompt in the frame')
            check_touch_layout(tab, checks, size, f'{where}, at the prompt', playing + ['Y: a new game', 'N: quit'])
            with open(os.path.join(out_dir, f'touch-{where}-prompt.png'), 'wb') as f:
                f.write(tab.screenshot_png())
            tap_element(tab, f'[aria-label="{answer}"]', hold=0.1)
            if answer.startswith('Y'):
                number, restarted = 0, False
                deadline = time.monotonic() + SLOW_MACHINE_S
                while not restarted and time.monotonic() < deadline:
                    number, frame = latest_capture(tab, out_dir, 'touch-lost', after=number)
                    restarted = (L.glyph_count(frame, L.PROMPT_TEXT) < 3 and
                                 L.glyph_count(frame, L.HEALTH_TEXT) == 3)
                checks.that(restarted and not tab.evaluate('galleryTouch.promptShown'),
                            f'{where}: the on-screen Y starts a new game with the health "100", '
                            'and Y and N go', f'frame {number}')
        tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
        checks.that(tab.evaluate('galleryPage.exitCode') == 0, 'the on-screen N ends the game')
    finally:
        leave_phone(tab)


def no_touch_session(browser, url, game_dir, out_dir, checks):
    tab = browser.open(url)
    tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
    shown = dict(tab.evaluate(VISIBLE_CONTROLS))
    picture = element_rect(tab, '#canvas')
    help_shown = tab.evaluate(HELP_SHOWN)
    checks.that(help_shown == ['help'], "without touch or a pad the page's help speaks of the "
                'mouse and keys', str(help_shown))
    checks.that(not tab.evaluate('galleryTouch.shown') and list(shown) == ['Fullscreen'],
                'a desktop page without touch shows no on-screen controls', f'shown {sorted(shown)}')
    width, height = tab.evaluate('[innerWidth, innerHeight]')
    fitted = min(width, height * 4 / 3)
    checks.that(abs(picture[2] - fitted) < 1 and abs(picture[3] - fitted * 3 / 4) < 1,
                'without touch the picture is as large as the window allows, as before',
                f'picture {picture} in a {width}x{height} window')


def damaged_files_session(browser, url, game_dir, out_dir, checks):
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


def load_failures_session(browser, url, game_dir, out_dir, checks):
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


# The game's clock, seen through its first caco: the first comes this long
# (ms of the game's time) after the start and rises into the sky at once;
# none attacks, no skull comes.
FIRST_CACO = {'CacoTime': 3000, 'CacoTimerSpeed': 16, 'CacoNewAtackSpeed': 100000000,
              'LostTime': 100000000}
SKY_AND_HILLS = (0, 40, 640, 300)
HIDDEN_S = 10


def caco_shown(first):
    """Whether a frame shows something in the sky that its game's first frame
    did not: with the mouse and the view still, that is a caco."""
    return lambda frame: F.share_differing(frame, first, SKY_AND_HILLS) > 0.003


def hidden_tab_session(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, FIRST_CACO)})
    tab = browser.open(url, before_load=AUDIO_PROBE + HIDABLE_TAB + options)
    start_game(tab, checks, time.monotonic())
    number, first = latest_capture(tab, out_dir, 'hidden')
    has_caco = caco_shown(first)
    time.sleep(0.5)
    cursor = tab.evaluate("""(() => {
        const style = (id) => getComputedStyle(document.getElementById(id)).cursor;
        return {canvas: style('canvas'), button: style('fullscreen'), message: style('message')};
    })()""")
    checks.that(cursor == {'canvas': 'none', 'button': 'pointer', 'message': 'default'},
                'no system cursor over the running game, the usual ones over the page\'s controls',
                str(cursor))
    tab.evaluate('galleryAudio.takePeak()')
    time.sleep(0.5)
    playing = tab.evaluate('galleryAudio.takePeak()')
    tab.evaluate('galleryTab.hide()')
    hidden_at = time.monotonic()
    time.sleep(0.5)
    # A suspended output sends nothing (its analyser keeps the last samples
    # it saw, so the state is what tells).
    hidden_states = tab.evaluate('galleryAudio.states()')
    checks.that(playing > 0.003 and hidden_states == ['suspended'],
                'a hidden tab is silent: its sound output is suspended',
                f'peak {playing:.4f} shown; states hidden {hidden_states}')
    time.sleep(max(0.0, HIDDEN_S - (time.monotonic() - hidden_at)))
    seen = max(capture_numbers(tab))
    tab.evaluate('galleryTab.show()')
    shown_at = time.monotonic()
    # The game goes on from where it was: the hidden seconds bring no caco
    # (they would, had the clock run on), the game's own ones do.
    number, frame, early = seen, None, False
    while time.monotonic() - shown_at < 0.8:
        number, frame = latest_capture(tab, out_dir, 'hidden', after=number)
        early = early or has_caco(frame)
    deadline = time.monotonic() + SLOW_MACHINE_S
    while not has_caco(frame) and time.monotonic() < deadline:
        number, frame = latest_capture(tab, out_dir, 'hidden', after=number)
    came = time.monotonic() - shown_at
    checks.that(not early and has_caco(frame) and came > 1.0,
                'shown again, the game goes on from where it was: its clock stood still while hidden',
                f'{HIDDEN_S} s hidden about a second into the game; the first caco {came:.2f} s after showing '
                f'(frame {number}); one within 0.8 s of showing: {early}')
    tab.evaluate('galleryAudio.takePeak()')
    time.sleep(0.5)
    shown_peak = tab.evaluate('galleryAudio.takePeak()')
    checks.that(tab.evaluate('galleryAudio.states()') == ['running'] and shown_peak > 0.003,
                'shown again, the sound goes on', f'peak {shown_peak:.4f}')
    # The game's fullscreen key takes the page's fullscreen, controls and all.
    press(tab, 'F11')
    full = tab.wait_for("document.fullscreenElement ? document.fullscreenElement.id : ''", 10)
    button = element_rect(tab, '#fullscreen')
    checks.that(full == 'stage' and button[2] > 0 and
                tab.evaluate("document.getElementById('stage').contains(document.getElementById('message'))"),
                "F11 in the page takes the page's fullscreen, with its button and messages",
                f'fullscreen element {full!r}, button at {button}')
    # The mouse over a place of the picture puts the crosshair there.
    sky = F.Sky(os.path.join(game_dir, 'data'))
    offset, _ = sky.best_offset(first, L.UPPER_SKY, range(-384, 1, 2))
    point = (200, 120)
    mark = L.crosshair(*L.crosshair_for_mouse(*point))
    time.sleep(0.5)  # the page lays itself out anew
    tab.mouse('mouseMoved', *game_point(tab, *point))
    number, frame = latest_capture(tab, out_dir, 'hidden', after=max(capture_numbers(tab)))
    time.sleep(0.3)
    number, frame = latest_capture(tab, out_dir, 'hidden', after=number)
    checks.that(L.drawn(frame, sky.frame(offset), mark, at_least=0.3),
                'in fullscreen the crosshair stands where the mouse points',
                f'frame {number}: {F.share_differing(frame, sky.frame(offset), mark):.3f} of the '
                'sky differs there')
    press(tab, 'F11')
    tab.wait_for('!document.fullscreenElement', 10)
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    ended = tab.evaluate("getComputedStyle(document.getElementById('canvas')).cursor")
    checks.that(ended != 'none', 'the cursor comes back once the game has ended', ended)
    tab.close()


# The browser's animation frames held to 30 a second, as a browser that
# throttles a page gives them: every other one of a 60 Hz display's.
THIRTY_ANIMATION_FRAMES = """
(() => {
  const request = window.requestAnimationFrame.bind(window);
  let last = -Infinity;
  window.requestAnimationFrame = (callback) => request(function frame(time) {
    if (time - last < 1000 / 30 - 4) return request(frame);
    last = time;
    return callback(time);
  });
})();
"""
# Chromium's switches that let a page have animation frames as fast as it
# takes them, as on a display faster than any there is.
NO_FRAME_LIMIT = ('--disable-frame-rate-limit', '--disable-gpu-vsync')
# The page time of each key's and mouse button's press and release.
KEY_TIMES = """
(() => {
  window.galleryKeyTimes = [];
  for (const type of ['keydown', 'keyup'])
    window.addEventListener(type, (e) => {
      if (!e.repeat) galleryKeyTimes.push([e.type, e.key, performance.now()]);
    }, true);
  for (const type of ['mousedown', 'mouseup'])
    window.addEventListener(type, (e) => {
      galleryKeyTimes.push([e.type, e.button, performance.now()]);
    }, true);
})();
"""
# After each of the engine's animation frames: the page time, the steps the
# game has made and the animation frames so far.
STEP_PROBE = """
(() => {
  const probe = {frames: 0, last: null};
  Module.postMainLoop = () => {
    probe.frames += 1;
    probe.last = [performance.now(), Module.galleryStepCount, probe.frames];
  };
  window.galleryStepProbe = probe;
})();
"""
# Steps a second of the page's time, against the game's 60.
STEP_RATE_TOLERANCE = 1.0
# The sky's scroll a second with an arrow held, against the desktop's
# (`speed` pixels a step, 60 steps a second): a step more or less at the
# press and at the release.
SCROLL_TOLERANCE = 0.05
SCROLL_SPEED = 2  # the shipped `speed`


def one_display_rate(browser, url, game_dir, out_dir, checks, where, before_load, frames_ok):
    prefix = 'rate-' + where.split()[0]
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(30, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, {'Music': 0, 'speed': SCROLL_SPEED,
                                                                        **NO_ENEMIES})})
    tab = browser.open(url, before_load=before_load + KEY_TIMES + options)
    start_game(tab, checks, time.monotonic())
    tab.wait_for("galleryPage.state === 'running'", SLOW_MACHINE_S)
    tab.evaluate(STEP_PROBE)
    number, first = latest_capture(tab, out_dir, prefix)
    sky = F.Sky(os.path.join(game_dir, 'data'))
    start, _ = sky.best_offset(first, L.UPPER_SKY, range(-3, 4))
    time.sleep(0.5)  # the first frames' textures are made
    t0, steps0, frames0 = tab.wait_for('galleryStepProbe.last', SLOW_MACHINE_S)
    # Five seconds of page time, an arrow held for 1.5 of them.
    time.sleep(1.5)
    tab.key('keyDown', 'ArrowRight')
    time.sleep(1.5)
    tab.key('keyUp', 'ArrowRight')
    time.sleep(max(0.0, 5.0 - (tab.evaluate('performance.now()') - t0) / 1000))
    t1, steps1, frames1 = tab.evaluate('galleryStepProbe.last')
    seconds = (t1 - t0) / 1000
    steps_rate, frames_rate = (steps1 - steps0) / seconds, (frames1 - frames0) / seconds
    low, high = frames_ok
    checks.that(frames_rate >= low and (high is None or frames_rate <= high),
                f'{where}: the browser gives the animation frames asked for',
                f'{frames_rate:.1f} a second (wanted {low} to {high or "any"})')
    checks.that(abs(steps_rate - 60) <= STEP_RATE_TOLERANCE,
                f'{where}: the game makes 60 steps a second of page time',
                f'{steps1 - steps0} steps in {seconds:.3f} s: {steps_rate:.2f} a second, '
                f'at {frames_rate:.1f} animation frames a second')
    times = {(kind, key): at for kind, key, at in tab.evaluate('galleryKeyTimes')}
    held_s = (times[('keyup', 'ArrowRight')] - times[('keydown', 'ArrowRight')]) / 1000
    number, last = latest_capture(tab, out_dir, prefix, after=number)
    end, differing = sky.best_offset(last, L.UPPER_SKY, range(start - 390, start + 1, 2))
    speed = SCROLL_SPEED
    desktop = speed * 60
    page = (start - end) / held_s
    checks.that(abs(page - desktop) <= SCROLL_TOLERANCE * desktop and differing < 0.1,
                f'{where}: the right arrow scrolls the sky as far a second as on the desktop',
                f'{start - end} pixels in {held_s:.3f} s: {page:.1f} a second, the desktop '
                f'{desktop} ({speed} a step); frame {number}, {differing:.3f} of the sky differs')
    # A click quicker than a step still fires.
    x, y = game_point(tab, 320, 200)
    tab.mouse('mouseMoved', x, y)
    tab.mouse('mousePressed', x, y, 'left', 1, 1)
    tab.mouse('mouseReleased', x, y, 'left', 0, 1)
    times = {(kind, key): at for kind, key, at in tab.evaluate('galleryKeyTimes')}
    click_ms = times[('mouseup', 0)] - times[('mousedown', 0)]
    sky_frame = sky.frame(end)
    deadline = time.monotonic() + SLOW_MACHINE_S
    while True:
        number, shot = latest_capture(tab, out_dir, prefix, after=number)
        shown = L.bullets_shown(shot, sky_frame)
        if shown.count(True) != 5 or time.monotonic() > deadline:
            break
    checks.that(shown.count(True) == 4 and click_ms < 1000 / 60,
                f'{where}: a click quicker than a step fires',
                f'the button down for {click_ms:.1f} ms; frame {number}: {shown}')
    press(tab, 'Escape')
    tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
    tab.close()


def display_rates_session(browser, url, game_dir, out_dir, checks):
    one_display_rate(browser, url, game_dir, out_dir, checks, '30 animation frames a second',
                     THIRTY_ANIMATION_FRAMES, (27, 33))
    # The frame limit is the browser's: this one has a browser of its own.
    with Browser(extra_args=NO_FRAME_LIMIT) as unlimited:
        one_display_rate(unlimited, url, game_dir, out_dir, checks, 'no frame limit', '', (65, None))


SESSIONS = {'play': play_session, 'music': music_session, 'lost': lost_session,
            'pad': pad_session, 'desktop': desktop_session, 'missing-engine': missing_engine_session,
            'touch': touch_session, 'touch-lost': touch_lost_session, 'no-touch': no_touch_session,
            'damaged-files': damaged_files_session, 'load-failures': load_failures_session,
            'hidden-tab': hidden_tab_session, 'display-rates': display_rates_session}


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    global PAGE_DIR
    page_dir, game_dir, out_dir = (os.path.abspath(a) for a in argv[1:4])
    PAGE_DIR = page_dir
    wanted = argv[4:] or list(SESSIONS)
    os.makedirs(out_dir, exist_ok=True)
    checks = Checks('web')
    with ServedPage(page_dir) as url, Browser() as browser:
        for name in wanted:
            print(f'--- {name}')
            try:
                SESSIONS[name](browser, url, game_dir, out_dir, checks)
            except Exception as error:  # a failed wait fails the session, not the rest
                checks.that(False, f'session {name} runs to its end', f'{type(error).__name__}: {error}')
    return checks.finish()


def run_in_own_process_namespace():
    """Unless this process already is the first of a process-id namespace,
    runs this script again as that, with kill-on-exit: Chromium and all its
    helpers then end with the run, however it ends."""
    if os.getpid() == 1 or os.geteuid() != 0 or not shutil.which('unshare'):
        return
    command = ['unshare', '--pid', '--fork', '--kill-child', '--mount-proc']
    if subprocess.run([*command, 'true'], stderr=subprocess.DEVNULL).returncode == 0:
        os.execvp('unshare', [*command, sys.executable, *sys.argv])


if __name__ == '__main__':
    run_in_own_process_namespace()
    sys.exit(main(sys.argv))
