#!/usr/bin/env python3
"""Gathers the files the web page's program reads, as its file system will
hold them: setup.ini and data/ of a game folder, a file in the engine
library's place, and, for the music, the patch set's configuration with only
the instruments the tune plays and their patch files, each cut to the
samples of the notes the tune plays on it, at the paths where the sound
library's MIDI player looks by default."""

import argparse
import os
import pathlib
import re
import shutil
import sys

import gus_patch


def tune_notes(path):
    """The notes the MIDI file plays: {program (0-127): set of notes} of the
    melodic channels, and the set of notes of the drum channel."""
    data = pathlib.Path(path).read_bytes()
    melodic, drums = {}, set()
    pos = 14
    while pos + 8 <= len(data):
        kind, length = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], 'big')
        pos += 8
        if kind == b'MTrk':
            read_track(data[pos:pos + length], melodic, drums)
        pos += length
    return melodic, drums


def read_track(track, melodic, drums):
    i, status = 0, 0
    channel_program = {}
    while i < len(track):
        while track[i] & 0x80:  # delta time
            i += 1
        i += 1
        if track[i] & 0x80:
            status = track[i]
            i += 1
        if status == 0xFF:
            i += 1
            length, i = read_varlen(track, i)
            i += length
            status = 0
        elif status in (0xF0, 0xF7):
            length, i = read_varlen(track, i)
            i += length
            status = 0
        else:
            kind, channel = status & 0xF0, status & 0x0F
            size = 1 if kind in (0xC0, 0xD0) else 2
            args = track[i:i + size]
            i += size
            if kind == 0xC0:
                channel_program[channel] = args[0]
            elif kind == 0x90 and args[1] > 0:
                if channel == 9:
                    drums.add(args[0])
                else:
                    melodic.setdefault(channel_program.get(channel, 0), set()).add(args[0])


def read_varlen(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, i


def patch_options(words):
    """The name=value options after a patch's name in the configuration."""
    return dict(word.split('=', 1) for word in words if '=' in word)


def cut_patch(source, notes, drum, options):
    """The patch file with only the samples the player takes for the notes
    (a fixed note of the configuration stands for each of them), each
    without the data after its loop that the player never reads. (A drum
    plays its sample through, loop or not, and so does an instrument whose
    loop or envelope the configuration strips.)"""
    fixed_note = int(options['note']) if 'note' in options else None
    data = pathlib.Path(source).read_bytes()
    samples = gus_patch.read_samples(data)
    if fixed_note is not None:
        notes = {fixed_note}
    keep = {gus_patch.played_sample(samples, gus_patch.note_frequency(note), drum)
            for note in notes}
    cut_tails = not drum and 'strip' not in options
    return gus_patch.keep_samples(data, keep, cut_tails), len(data)


def stage_patches(timidity, out, melodic, drums):
    """Writes the configuration with the instruments the tune plays and their
    cut patch files under out; returns the patches' sizes before and after."""
    patch_dir, lines, section = None, [], None
    before = after = 0
    for line in pathlib.Path(timidity).read_text(encoding='utf-8', errors='replace').splitlines():
        words = line.split()
        if not words or words[0].startswith('#'):
            continue
        if words[0] == 'dir':
            patch_dir = words[1]
            lines.append(line.rstrip())
        elif words[0] in ('bank', 'drumset'):
            section = (words[0], int(words[1]))
            lines.append(line.rstrip())
        elif re.fullmatch(r'\d+', words[0]) and section is not None and patch_dir:
            number = int(words[0])
            drum = section == ('drumset', 0)
            if drum and number in drums:
                notes = {number}
            elif section == ('bank', 0) and number in melodic:
                notes = melodic[number]
            else:
                continue
            name = words[1] if words[1].endswith('.pat') else words[1] + '.pat'
            source = os.path.join(patch_dir, name)
            if not os.path.exists(source):
                continue
            cut, size = cut_patch(source, notes, drum, patch_options(words[2:]))
            target = os.path.join(out, patch_dir.lstrip('/'), name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, 'wb') as patch:
                patch.write(cut)
            lines.append(line.rstrip())
            before += size
            after += len(cut)
    config = os.path.join(out, timidity.lstrip('/'))
    os.makedirs(os.path.dirname(config), exist_ok=True)
    with open(config, 'w') as config_file:
        config_file.write('\n'.join(lines) + '\n')
    return before, after


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--game', required=True)
    parser.add_argument('--timidity', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--stamp', required=True)
    args = parser.parse_args()

    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    shutil.copy(os.path.join(args.game, 'setup.ini'), args.out)
    shutil.copytree(os.path.join(args.game, 'data'), os.path.join(args.out, 'data'))
    with open(os.path.join(args.out, 'Velmorine.dll'), 'w') as marker:
        marker.write('The engine is linked into the page\'s program.\n')

    melodic, drums = tune_notes(os.path.join(args.game, 'data', 'sound', 'music.mid'))
    before, after = stage_patches(args.timidity, args.out, melodic, drums)
    print(f'page files: programs {sorted(melodic)}, drum notes {sorted(drums)}, '
          f'patches cut to the notes played: {before:,} bytes to {after:,}', file=sys.stderr)
    open(args.stamp, 'w').close()


if __name__ == '__main__':
    main()
