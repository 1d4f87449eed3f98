#!/usr/bin/env python3
"""Gathers the files the web page's program reads, as its file system will
hold them: setup.ini and data/ of a game folder, a file in the engine
library's place, and, for the music, the patch set's configuration with only
the instruments the tune plays and their patch files, at the paths where the
sound library's MIDI player looks by default."""

import argparse
import os
import re
import shutil
import sys


def tune_instruments(path):
    """The programs (0-127) of the melodic channels and the notes of the drum
    channel that the MIDI file plays."""
    data = open(path, 'rb').read()
    programs, drums = set(), set()
    pos = 14
    while pos + 8 <= len(data):
        kind, length = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], 'big')
        pos += 8
        if kind == b'MTrk':
            read_track(data[pos:pos + length], programs, drums)
        pos += length
    return programs, drums


def read_track(track, programs, drums):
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
                if channel != 9:
                    programs.add(args[0])
            elif kind == 0x90 and args[1] > 0:
                if channel == 9:
                    drums.add(args[0])
                else:
                    programs.add(channel_program.get(channel, 0))


def read_varlen(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, i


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

    programs, drums = tune_instruments(os.path.join(args.game, 'data', 'sound', 'music.mid'))
    patch_dir, lines, section = None, [], None
    wanted = 0
    for line in open(args.timidity, encoding='utf-8', errors='replace'):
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
            used = (section == ('bank', 0) and number in programs) or \
                   (section == ('drumset', 0) and number in drums)
            if not used:
                continue
            name = words[1] if words[1].endswith('.pat') else words[1] + '.pat'
            source = os.path.join(patch_dir, name)
            if not os.path.exists(source):
                continue
            target = os.path.join(args.out, patch_dir.lstrip('/'), name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(source, target)
            lines.append(line.rstrip())
            wanted += 1
    config = os.path.join(args.out, args.timidity.lstrip('/'))
    os.makedirs(os.path.dirname(config), exist_ok=True)
    with open(config, 'w') as out:
        out.write('\n'.join(lines) + '\n')
    print(f'page files: programs {sorted(programs)}, drum notes {sorted(drums)}, '
          f'{wanted} patches', file=sys.stderr)
    open(args.stamp, 'w').close()


if __name__ == '__main__':
    main()
