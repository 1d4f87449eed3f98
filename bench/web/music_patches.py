#!/usr/bin/env python3
"""The page's music instruments, whole and cut to the notes the tune plays:
    music_patches.py [RENDERER] [GAME_DIR] [PATCHES.cfg]
RENDERER is the default build's bench/web_tune_render, GAME_DIR its game
folder (for the tune), PATCHES.cfg the patch set's configuration
(/etc/timidity/freepats.cfg). Stages the patch files as the page does
(web/stage_files.py), renders the tune once with the whole patch files of
the instruments it plays and once with the cut ones, and prints the patches'
sizes (as they are and compressed) and how far the two renderings differ:
the RMS of their difference against the RMS of the tune, and the largest
difference of one sample."""

import array
import gzip
import math
import os
import pathlib
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'web'))

import stage_files  # noqa: E402


def patch_files(folder):
    """{path under folder: bytes} of the patch files in it."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            if name.endswith('.pat'):
                path = os.path.join(root, name)
                found[os.path.relpath(path, folder)] = pathlib.Path(path).read_bytes()
    return found


def render(renderer, tune, config, out):
    """The tune's samples from its first sound to its last: the device
    plays silence while the player loads its patches and until the program
    sees the tune end, for as long as each takes."""
    done = subprocess.run([renderer, tune, config, out], timeout=600, capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise RuntimeError(f'{renderer} failed: {done.stderr.strip()}')
    samples = array.array('h')
    samples.frombytes(pathlib.Path(out).read_bytes())
    first = next((i for i, v in enumerate(samples) if v != 0), len(samples))
    last = next((i for i in range(len(samples) - 1, -1, -1) if samples[i] != 0), first)
    return samples[first - first % 2:last + 2 - last % 2]


def rms(values):
    return math.sqrt(sum(v * v for v in values) / max(len(values), 1))


def decibels(ratio):
    return 20 * math.log10(ratio) if ratio > 0 else float('-inf')


def main(argv):
    renderer = os.path.abspath(argv[1] if len(argv) > 1 else 'build/default/bench/web_tune_render')
    game_dir = argv[2] if len(argv) > 2 else 'build/default/game'
    timidity = argv[3] if len(argv) > 3 else '/etc/timidity/freepats.cfg'
    tune = os.path.join(game_dir, 'data', 'sound', 'music.mid')
    with tempfile.TemporaryDirectory(prefix='gallery-patches-') as work:
        staged = os.path.join(work, 'staged')
        melodic, drums = stage_files.tune_notes(tune)
        stage_files.stage_patches(timidity, staged, melodic, drums)
        config = os.path.join(staged, timidity.lstrip('/'))
        patch_dir = stage_files.patch_folder(config)
        cut = patch_files(stage_files.staged_folder(staged, config))
        whole = {name: pathlib.Path(os.path.join(patch_dir, name)).read_bytes() for name in cut}
        for label, files in (('whole', whole), ('cut', cut)):
            raw = sum(len(data) for data in files.values())
            packed = sum(len(gzip.compress(data, 6)) for data in files.values())
            print(f'{label:<6} {len(files)} patch files: {raw:>10,} bytes, {packed:>10,} compressed')
        before = render(renderer, tune, stage_files.config_with_folder(
            config, patch_dir, os.path.join(work, 'whole.cfg')), os.path.join(work, 'whole.raw'))
        after = render(renderer, tune, stage_files.config_with_folder(
            config, stage_files.staged_folder(staged, config), os.path.join(work, 'cut.cfg')),
            os.path.join(work, 'cut.raw'))
    length = min(len(before), len(after))
    difference = [before[i] - after[i] for i in range(length)]
    tune_rms = rms(before[:length])
    print(f'rendered: {len(before) // 2:,} and {len(after) // 2:,} frames at 44100 Hz')
    print(f'tune RMS {tune_rms:.1f} ({decibels(tune_rms / 32768):.1f} dBFS), difference RMS '
          f'{rms(difference):.3f} ({decibels(rms(difference) / tune_rms) if tune_rms else 0:.1f} dB '
          f'against the tune), largest difference {max(map(abs, difference), default=0)}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
