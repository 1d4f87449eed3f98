"""The page's own panels on phones and tablets, upright and turned: the
panel's buttons (start, play again, the message's OK) are thumb-sized, the
picture takes the height the controls beside it leave, and the controls stay
thumb-sized beside it; a tap anywhere on the start panel starts the game, and
before the first touch the game aims at the middle of the picture."""

import os
import time

from .page import (NO_ENEMIES, SLOW_MACHINE_S, capture_every, middle_aim_shares, press, run_options,
                   setup_text)
from .phone import (PORTRAIT, THUMB_PX, check_touch_layout, element_rect, emulate_phone,
                    leave_phone, open_on_phone, tap, tap_element)


# Screens (CSS pixels) and the picture's least height there: the whole width
# upright; turned, the height a column of thumb-sized controls (48 px and a
# gap of 16) at either side leaves a 4:3 picture, or the screen's height.
SCREENS = [
    ((390, 844), 'a phone upright', 292),
    ((640, 360), 'a small phone turned', 360),
    ((568, 320), 'the smallest phone turned', 320),
    ((1024, 768), 'a tablet turned', 672),
    ((1180, 820), 'a large tablet turned', 789),
]
# The page's buttons are as wide as a thumb's at least twice over.
BUTTON_WIDTH_PX = 2 * THUMB_PX


# Every control the page may show, the restart prompt's answers with the
# others: these are shown for the layout's check (the page shows them while
# the prompt is up).
CONTROLS = ['Scroll left', 'Scroll right', 'Reload', 'Fullscreen', 'Y: a new game', 'N: quit']
SHOW_ANSWERS = "document.documentElement.classList.add('prompt')"
HIDE_ANSWERS = "document.documentElement.classList.remove('prompt')"


def rect_text(r):
    return 'x'.join(str(round(v)) for v in r[2:])


def check_buttons(tab, checks, selectors, panel):
    """Each button of the panel, at each screen: thumb-sized; and the picture
    as tall as the controls beside it allow, the controls still in place."""
    for size, where, least_height in SCREENS:
        emulate_phone(tab, size)
        tab.wait_for(f'innerWidth === {size[0]} && innerHeight === {size[1]}', 10)
        measured = {selector: element_rect(tab, selector) for selector in selectors}
        small = [f'{s} {rect_text(r)}' for s, r in measured.items()
                 if r[3] < THUMB_PX or r[2] < BUTTON_WIDTH_PX]
        checks.that(not small, f'{panel}, {where} ({size[0]}x{size[1]}): the panel\'s buttons are '
                    'thumb-sized', '; '.join(f'{s} {rect_text(r)}' for s, r in measured.items()))
        if panel != 'the start panel':
            continue
        picture = element_rect(tab, '#canvas')
        checks.that(picture[3] >= least_height - 0.5,
                    f'{where} ({size[0]}x{size[1]}): the picture stands as tall as the controls '
                    f'beside it allow ({least_height} px)', f'picture {rect_text(picture)}')
        check_touch_layout(tab, checks, size, where, CONTROLS)


def run(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, {'Music': 0, **NO_ENEMIES})})
    tab = open_on_phone(browser, url, PORTRAIT, options)
    try:
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
        tab.evaluate(SHOW_ANSWERS)
        check_buttons(tab, checks, ['#start'], 'the start panel')
        tab.evaluate(HIDE_ANSWERS)
        emulate_phone(tab, PORTRAIT)
        tab.wait_for(f'innerWidth === {PORTRAIT[0]}', 10)
        # A tap on the dimmed page around the panel, away from its button.
        x, y = 6, PORTRAIT[1] - 6
        target = tab.evaluate(f'document.elementFromPoint({x}, {y}).id')
        tap(tab, x, y)
        started = wait_a_little(tab, "galleryPage.state === 'running'")
        checks.that(target == 'overlay' and started,
                    'a tap on the start panel away from its button starts the game', f'tapped {target}')
        if not started:
            tap_element(tab, '#start')
            tab.wait_for("galleryPage.state === 'running'", SLOW_MACHINE_S)
        check_first_aim(tab, checks, game_dir, out_dir)
        press(tab, 'Escape')
        tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
        tab.evaluate("Module.galleryShowMessage('A message', 'Its OK.')")
        check_buttons(tab, checks, ['#again', '#message-ok'], 'the end panel and a message')
        with open(os.path.join(out_dir, 'phone-panels-ended.png'), 'wb') as f:
            f.write(tab.screenshot_png())
    finally:
        leave_phone(tab)


def wait_a_little(tab, expression, seconds=3):
    """Whether the expression comes true within a few seconds."""
    deadline = time.monotonic() + seconds
    while not tab.evaluate(expression):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def check_first_aim(tab, checks, game_dir, out_dir):
    """No finger has touched the picture yet: the crosshair stands at its
    middle and the gun below it."""
    number, shares = middle_aim_shares(tab, game_dir, out_dir, 'phone-panels')
    checks.that(all(share >= 0.3 for share in shares),
                'on a touch screen, before the first touch, the crosshair and the gun stand at the '
                "picture's middle", f'frame {number}: drawn over {shares[0]:.2f} of the crosshair\'s '
                f'place, {shares[1]:.2f} of the gun\'s')
