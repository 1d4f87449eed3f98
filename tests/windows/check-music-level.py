#!/usr/bin/env python3
"""The Windows engine's music beside the web page's: the level and the
rhythm of the tune as the player hears it, within 1 dB of the page's.
    check-music-level.py --wine-run WINE_RUN --wine-root FOLDER --capture CAPTURE.exe
        --game GAME_DIR --renderer WEB_TUNE_RENDER --timidity PATCHES.cfg
        --volume-from MixerMusic.cpp --out FOLDER
The Windows side: CAPTURE.exe (MusicCapture.cpp) under wine opens the
engine's sound from the Windows game folder with SDL's disk driver writing
to a file and plays the game's tune. The page's side: the page's player
(SDL_mixer's built-in one, the Linux build's bench/web_tune_render) renders
the tune with the patch files the page carries (web/stage_files.py) at the
music volume the engine sets (kMusicVolume of MixerMusic.cpp). Both are
taken from their first sound for the same length of time and compared in
quarters of a second, the tune's beat: the level of the whole, and the
level of every quarter, within 1 dB of the page's, so that a note missing,
an instrument off, a tempo that drifts or a wrong volume shows. Both
sides' levels are printed. Skipped (77) when the Linux build's renderer is
not built."""

import argparse
import array
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'web'))

import stage_files  # noqa: E402

RATE = 44100
SECONDS = 8.0       # of the tune compared, from its first sound
BEAT = RATE // 4    # frames in a quarter of a second
TOLERANCE_DB = 1.0
# A quarter this far under the loudest is a rest: its level is not compared.
REST_DB = -40.0


def left_channel(path):
    samples = array.array('h')
    samples.frombytes(pathlib.Path(path).read_bytes())
    return samples[0::2]


def from_first_sound(samples, frames):
    first = next((i for i, v in enumerate(samples) if v != 0), len(samples))
    return samples[first:first + frames]


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0


def dbfs(level):
    return 20 * math.log10(max(level, 1e-9) / 32768)


def page_music(args, work):
    """The page's music: the tune rendered by the page's player with the
    page's patches at the engine's music volume."""
    tune = os.path.join(args.game, 'data', 'sound', 'music.mid')
    volume = int(re.search(r'kMusicVolume = (\d+);', pathlib.Path(args.volume_from).read_text())[1])
    staged = os.path.join(work, 'page')
    melodic, drums = stage_files.tune_notes(tune)
    stage_files.stage_patches(args.timidity, staged, melodic, drums)
    # The staged configuration names the patches where the page holds them.
    staged_config = os.path.join(staged, args.timidity.lstrip('/'))
    config = stage_files.config_with_folder(
        staged_config, stage_files.staged_folder(staged, staged_config),
        os.path.join(work, 'page.cfg'))
    raw = os.path.join(work, 'page.raw')
    subprocess.run([args.renderer, tune, config, raw, str(volume)], check=True, timeout=120)
    return left_channel(raw), volume


def windows_music(args, work):
    raw = os.path.join(work, 'windows.raw')
    done = subprocess.run([args.wine_run, '--root', args.wine_root, '--timeout', '120',
                           args.capture, 'Z:' + args.game, 'Z:' + raw.replace('/', '\\'),
                           str(SECONDS + 1)], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f'FAIL: the capture under wine ended with {done.returncode}: '
                         f'{done.stderr.strip()[-500:]}')
    return left_channel(raw)


def quarters(samples):
    return [dbfs(rms(samples[i:i + BEAT])) for i in range(0, len(samples) - BEAT + 1, BEAT)]


def main():
    parser = argparse.ArgumentParser()
    for name in ('wine-run', 'wine-root', 'capture', 'game', 'renderer', 'timidity',
                 'volume-from', 'out'):
        parser.add_argument('--' + name, required=True)
    args = parser.parse_args()
    if not os.path.exists(args.renderer):
        print(f'SKIP: the page\'s player ({args.renderer}) is not built '
              '(cmake --build --preset default builds it)')
        return 77
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    frames = int(SECONDS * RATE)
    page, volume = page_music(args, args.out)
    page = from_first_sound(page, frames)
    windows = from_first_sound(windows_music(args, args.out), frames)
    failures = 0

    def check(condition, what, detail):
        nonlocal failures
        print(('ok: ' if condition else 'FAIL: ') + what + f' ({detail})')
        failures += 0 if condition else 1

    check(len(page) == frames and len(windows) == frames,
          f'both sides hold {SECONDS:.0f} s of the tune from its first sound',
          f'page {len(page) / RATE:.2f} s, Windows {len(windows) / RATE:.2f} s')
    page_level, windows_level = dbfs(rms(page)), dbfs(rms(windows))
    print(f'the page (music volume {volume}): {page_level:.2f} dBFS RMS; '
          f'Windows: {windows_level:.2f} dBFS RMS')
    check(abs(windows_level - page_level) <= TOLERANCE_DB,
          f'the Windows music\'s level is within {TOLERANCE_DB} dB of the page\'s',
          f'{windows_level - page_level:+.2f} dB')
    page_beats, windows_beats = quarters(page), quarters(windows)
    loudest = max(page_beats, default=0)
    compared = [(i, p, w) for i, (p, w) in enumerate(zip(page_beats, windows_beats))
                if p > loudest + REST_DB]
    off = [(i / 4, round(w - p, 2)) for i, p, w in compared if abs(w - p) > TOLERANCE_DB]
    worst = max((abs(w - p) for _, p, w in compared), default=0)
    check(len(compared) >= len(page_beats) * 3 // 4 and not off,
          f'every quarter of a second is within {TOLERANCE_DB} dB of the page\'s',
          f'{len(compared)} quarters compared, the largest difference {worst:.2f} dB; '
          f'off at (second, dB) {off[:8]}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
