"""A phone upright, then turned: the page's controls beside the picture,
thumb-sized and off it; a tap starts the game, a tap on the sky fires
where it touched, a finger held keeps firing and dragged moves the
crosshair, the on-screen arrows scroll, the reload control fills the ammo
row; a control under two fingers holds until the last lifts and lets go
as the tab hides, and works again after; no browser gesture is left on."""

import os
import time

from gallery_e2e import frames as F, layout as L

from .page import (HELP_SHOWN, HIDABLE_TAB, NO_ENEMIES, SLOW_GUN_MS, SLOW_MACHINE_S, game_point,
                   latest_capture, press)
from .phone import (LANDSCAPE, PORTRAIT, centre, check_touch_layout, element_rect, emulate_phone,
                    leave_phone, start_on_phone, tap, tap_element, touch)


def run(browser, url, game_dir, out_dir, checks):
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
