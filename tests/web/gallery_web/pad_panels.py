"""A player with a pad alone, on a desktop's page: A or Start presses the
panel's button (the start, a message's OK, and "play again" after Back
ended the game); a press already held as the panel comes up presses
nothing; a pad without the standard layout presses with its first button
only. Until the mouse moves the game aims where it did before: at the
picture's corner."""

import time

from .pad import PAD_A, PAD_BACK, SCRIPTED_GAMEPAD
from .page import NO_ENEMIES, SLOW_MACHINE_S, capture_every, middle_aim_shares, run_options, setup_text

PAD_START = 9
# The page is a new one after "play again": a mark set on the old one is gone.
OLD_PAGE = 'window.galleryOldPage === true'
RUNNING = "window.galleryPage && galleryPage.state === 'running'"
NEW_PAGE = '!window.galleryOldPage'


def held_then_pressed(tab, checks, held, press, panel, done, other=None):
    """`held` was down as the panel came up: let go, it presses nothing; a
    press of `other` (if any) presses nothing either; a press of `press`
    does: `done` comes true."""
    state = tab.evaluate('galleryPage.state')
    tab.evaluate('window.galleryOldPage = true')
    time.sleep(0.2)  # the page's polling sees the button held
    tab.evaluate(f'galleryPad.button({held}, false)')
    quiet = [still_there(tab, state)]
    if other is not None:
        tap_button(tab, other)
        quiet.append(still_there(tab, state))
    checks.that(all(quiet), f'{panel}: a button held as it came up, let go, presses nothing' +
                (f'; nor does button {other}' if other is not None else ''),
                f'the same page still {state}: {quiet}')
    tap_button(tab, press)
    checks.that(comes_true(tab, done), f"{panel}: pad button {press} presses the panel's button")


def tap_button(tab, n):
    tab.evaluate(f'galleryPad.button({n}, true)')
    time.sleep(0.1)
    tab.evaluate(f'galleryPad.button({n}, false)')


def still_there(tab, state):
    time.sleep(0.4)  # many of the page's polls
    return bool(tab.evaluate(f"{OLD_PAGE} && galleryPage.state === '{state}'"))


def comes_true(tab, expression, timeout=SLOW_MACHINE_S):
    """Whether the expression comes true in time, on whichever page the tab
    shows meanwhile (one that is going away answers nothing)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if tab.evaluate(expression):
                return True
        except RuntimeError:
            pass
        time.sleep(0.05)
    return False


def run(browser, url, game_dir, out_dir, checks):
    options = run_options(
        env={'VELMORINE_CAPTURE_FRAMES': capture_every(3, 20000), 'VELMORINE_CAPTURE_DIR': '/captures'},
        files={'/captures/.keep': '', '/setup.ini': setup_text(game_dir, {'Music': 0, **NO_ENEMIES})})
    # The pad is plugged in from the page's start with A held down; a page
    # loaded again gets it the same way.
    plugged = f'galleryPad.plugIn(); galleryPad.button({PAD_A}, true);'
    tab = browser.open(url, before_load=SCRIPTED_GAMEPAD + plugged + options)
    try:
        tab.wait_for("window.galleryPage && galleryPage.state === 'ready'", 60)
        held_then_pressed(tab, checks, PAD_A, PAD_A, 'the start panel', RUNNING)
        check_first_aim(tab, checks, game_dir, out_dir)
        # A message over the running game: A presses its OK.
        tab.evaluate("Module.galleryShowMessage('A message', 'Its OK.')")
        time.sleep(0.2)  # the player sees it first: the page's polling too
        tap_button(tab, PAD_A)
        checks.that(comes_true(tab, "document.getElementById('message').hidden", 5),
                    "a message over the game: pad button 0 presses its OK")

        # Start held while Back ends the game: the end panel comes up with it.
        tab.evaluate(f'galleryPad.button({PAD_START}, true); galleryPad.button({PAD_BACK}, true)')
        tab.wait_for("galleryPage.state === 'ended'", SLOW_MACHINE_S)
        tab.evaluate(f'galleryPad.button({PAD_BACK}, false)')
        held_then_pressed(tab, checks, PAD_START, PAD_START, 'the end panel', NEW_PAGE)

        # The new page, with a pad of no standard layout: Start is no
        # button of its own there, the first button is.
        comes_true(tab, "window.galleryPage && galleryPage.state === 'ready'", 60)
        tab.evaluate("navigator.getGamepads()[0].mapping = ''")
        held_then_pressed(tab, checks, PAD_A, PAD_A, 'the start panel, a pad without the standard '
                          'layout', RUNNING, other=PAD_START)
    finally:
        tab.close()


def check_first_aim(tab, checks, game_dir, out_dir):
    """A page with a mouse that has not moved aims where the desktop's game
    does: at the corner, the crosshair off the picture, not at its middle."""
    number, shares = middle_aim_shares(tab, game_dir, out_dir, 'pad-panels')
    checks.that(all(share < 0.05 for share in shares),
                'with a mouse that has not moved, the game aims at the corner as on the desktop',
                f'frame {number}: drawn over {shares[0]:.2f} of the middle crosshair\'s place, '
                f'{shares[1]:.2f} of the gun\'s there')
