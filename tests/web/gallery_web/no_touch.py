"""A desktop-sized page without touch shows no on-screen controls."""

from .page import HELP_SHOWN
from .phone import VISIBLE_CONTROLS, element_rect


def run(browser, url, game_dir, out_dir, checks):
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
