#!/usr/bin/env python3
"""Writes the music's instruments into the Windows game folder: the patch
files of the instruments the tune plays, each cut to the samples of its
notes, exactly as the web page carries them (web/stage_files.py), with a
configuration that names them relative to its own folder, in Windows line
ends. The engine's built-in MIDI player reads them from there.
    windows-instruments.py --tune MUSIC.mid --timidity PATCHES.cfg --out FOLDER
FOLDER (data/sound/instruments of the game folder) is made afresh and gets
instruments.cfg beside the patch files."""

import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web'))

import stage_files  # noqa: E402

CONFIG_NAME = 'instruments.cfg'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tune', required=True)
    parser.add_argument('--timidity', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()

    melodic, drums = stage_files.tune_notes(args.tune)
    with tempfile.TemporaryDirectory(prefix='gallery-instruments-') as work:
        before, after = stage_files.stage_patches(args.timidity, work, melodic, drums)
        staged = os.path.join(work, args.timidity.lstrip('/'))
        # The staged patches lie under the patch folder the configuration
        # names; the player looks for a patch beside its configuration too.
        lines = stage_files.config_lines(staged)
        if os.path.exists(args.out):
            shutil.rmtree(args.out)
        shutil.copytree(stage_files.staged_folder(work, staged), args.out)
    with open(os.path.join(args.out, CONFIG_NAME), 'w', newline='\r\n') as out:
        out.write('\n'.join(lines) + '\n')
    print(f'instruments: programs {sorted(melodic)}, drum notes {sorted(drums)}, '
          f'patches cut to the notes played: {before:,} bytes to {after:,}', file=sys.stderr)


if __name__ == '__main__':
    main()
