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
  packed-files
           the progress bar counts the packed files' bytes as they arrive, up
           to all of them; from a host that labels the packed files as
           compressed transfers the page plays too
  phone-panels
           phones and tablets upright and turned: the page's buttons are
           thumb-sized, the picture as tall as the controls beside it allow;
           a tap anywhere on the start panel starts, and before the first
           touch the game aims at the middle of the picture
  pad-panels
           a pad alone: A or Start presses the start panel's and the end
           panel's button, a press held as the panel came up does not, a pad
           without the standard layout presses with its first button; an
           unmoved mouse aims at the corner as on the desktop
  display-rates
           animation frames held to 30 a second, then (in a browser of its
           own) with the frame limit off: 60 steps a second of page time,
           an arrow held scrolls the sky as far a second as on the
           desktop, and a click quicker than a step fires
  offline  the page on a host of its own: installable, its icons the
           sizes named; the host stopped and the tab offline, a load plays;
           a new build served, the next load runs its files, its worker
           takes over and deletes the old cache, and offline it plays; two
           copies in two folders of one host keep their own caches; a host
           that labels the packed files compressed; a browser without
           service workers plays with no error
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, '..', 'e2e'))

from browser import Browser, ServedPage  # noqa: E402
from gallery_e2e.checks import Checks  # noqa: E402
from gallery_web import (damaged_files, desktop, display_rates, hidden_tab, load_failures,  # noqa: E402
                         lost, missing_engine, music, no_touch, offline, packed_files, pad,
                         pad_panels, phone_panels, play, touch, touch_lost)


# The sessions, in the order a whole run takes them, each a module of
# gallery_web with its run(browser, url, game_dir, out_dir, checks).
SESSIONS = {'play': play, 'music': music, 'lost': lost, 'pad': pad, 'desktop': desktop,
            'missing-engine': missing_engine, 'touch': touch, 'touch-lost': touch_lost,
            'no-touch': no_touch, 'damaged-files': damaged_files, 'load-failures': load_failures,
            'hidden-tab': hidden_tab, 'packed-files': packed_files, 'phone-panels': phone_panels,
            'pad-panels': pad_panels, 'display-rates': display_rates, 'offline': offline}


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, game_dir, out_dir = (os.path.abspath(a) for a in argv[1:4])
    load_failures.PAGE_DIR = page_dir
    packed_files.PAGE_DIR = page_dir
    offline.PAGE_DIR = page_dir
    wanted = argv[4:] or list(SESSIONS)
    os.makedirs(out_dir, exist_ok=True)
    checks = Checks('web')
    with ServedPage(page_dir) as url, Browser() as browser:
        for name in wanted:
            print(f'--- {name}')
            try:
                SESSIONS[name].run(browser, url, game_dir, out_dir, checks)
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
