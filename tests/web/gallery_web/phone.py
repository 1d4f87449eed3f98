"""The page on a phone's screen: the screen emulated upright or turned, with
touch; one finger's taps; the on-screen controls' layout checked."""

import json
import time

from .page import SLOW_MACHINE_S, capture_every, run_options, setup_text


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
