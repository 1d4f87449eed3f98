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

# A MIDI file opens with its header chunk: "MThd", its length (6) and six
# bytes of format, track count and time division. Each chunk after it has an
# eight-byte header: its kind ("MTrk" for a track) and its length.
MIDI_HEADER = 14
CHUNK_HEADER = 8
# A byte with its top bit set: in a track, a status byte (a data byte has it
# clear); in a number of variable length, one with more bytes after it.
TOP_BIT = 0x80
# The status bytes a track's reading acts on (their high half, but for the
# meta event and the system-exclusive messages), and the channel of drums.
NOTE_ON, PROGRAM_CHANGE, CHANNEL_PRESSURE = 0x90, 0xC0, 0xD0
META_EVENT, SYSTEM_EXCLUSIVE, SYSTEM_EXCLUSIVE_GO_ON = 0xFF, 0xF0, 0xF7
DRUM_CHANNEL = 9
# The patch set's sections of the tune's instruments: the first bank of
# melodic programs, the first drum set.
MELODIC = ('bank', 0)
DRUMS = ('drumset', 0)


def tune_notes(path):
    """The notes the MIDI file plays: {program (0-127): set of notes} of the
    melodic channels, and the set of notes of the drum channel."""
    data = pathlib.Path(path).read_bytes()
    melodic, drums = {}, set()
    pos = MIDI_HEADER
    while pos + CHUNK_HEADER <= len(data):
        kind, length = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + CHUNK_HEADER], 'big')
        pos += CHUNK_HEADER
        if kind == b'MTrk':
            read_track(data[pos:pos + length], melodic, drums)
        pos += length
    return melodic, drums


def read_track(track, melodic, drums):
    i, status = 0, 0
    channel_program = {}
    while i < len(track):
        while track[i] & TOP_BIT:  # delta time
            i += 1
        i += 1
        if track[i] & TOP_BIT:  # or else the status before runs on
            status = track[i]
            i += 1
        if status == META_EVENT:
            i += 1
            length, i = read_varlen(track, i)
            i += length
            status = 0
        elif status in (SYSTEM_EXCLUSIVE, SYSTEM_EXCLUSIVE_GO_ON):
            length, i = read_varlen(track, i)
            i += length
            status = 0
        else:
            kind, channel = status & 0xF0, status & 0x0F
            size = 1 if kind in (PROGRAM_CHANGE, CHANNEL_PRESSURE) else 2
            args = track[i:i + size]
            i += size
            if kind == PROGRAM_CHANGE:
                channel_program[channel] = args[0]
            elif kind == NOTE_ON and args[1] > 0:
                if channel == DRUM_CHANNEL:
                    drums.add(args[0])
                else:
                    melodic.setdefault(channel_program.get(channel, 0), set()).add(args[0])


def read_varlen(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & TOP_BIT:
            return value, i


class ConfigLine:
    """A line of a patch set's configuration that the player acts on: the
    patch folder (dir), a section (bank or drumset and its number), or a
    patch of the section (a program or drum note, its file and options)."""

    def __init__(self, text, folder, section, number=None, name=None, options=None):
        self.text = text.rstrip()
        self.names_folder = text.split()[0] == 'dir'
        self.folder = folder  # the patch folder named last, or None
        self.section = section  # ('bank' or 'drumset', number), or None
        self.number = number  # a patch's program or drum note
        self.name = name  # a patch's file name, with its .pat
        self.options = options or {}  # a patch's name=value options

    def patch_path(self):
        return os.path.join(self.folder, self.name)


def read_config(path):
    """The lines of the configuration the player acts on, in order; patch
    lines before any folder and section are left out."""
    folder, section = None, None
    for text in pathlib.Path(path).read_text(encoding='utf-8', errors='replace').splitlines():
        words = text.split()
        if not words or words[0].startswith('#'):
            continue
        if words[0] == 'dir':
            folder = words[1]
            yield ConfigLine(text, folder, section)
        elif words[0] in ('bank', 'drumset'):
            section = (words[0], int(words[1]))
            yield ConfigLine(text, folder, section)
        elif re.fullmatch(r'\d+', words[0]) and section is not None and folder:
            name = words[1] if words[1].endswith('.pat') else words[1] + '.pat'
            options = dict(word.split('=', 1) for word in words[2:] if '=' in word)
            yield ConfigLine(text, folder, section, int(words[0]), name, options)


def config_patches(path):
    """{(section, number): patch file path} of a configuration."""
    return {(line.section, line.number): line.patch_path()
            for line in read_config(path) if line.number is not None}


def patch_folder(path):
    """The patch folder the configuration names first."""
    return next(line.folder for line in read_config(path) if line.names_folder)


def staged_folder(out, timidity):
    """Where stage_patches, staging under out, puts the patch files of the
    configuration timidity: under out at the folder's own path, as the
    page's file system holds them."""
    return os.path.join(out, patch_folder(timidity).lstrip('/'))


def config_lines(path, folder=None):
    """The configuration's lines the player acts on, with folder for its
    patch folder, or without one (for patch files that lie beside the
    configuration) where folder is None."""
    return [(f'dir {folder}' if line.names_folder else line.text)
            for line in read_config(path) if folder is not None or not line.names_folder]


def config_with_folder(path, folder, out):
    """Writes to out the configuration with folder for its patch folder;
    returns out."""
    pathlib.Path(out).write_text('\n'.join(config_lines(path, folder)) + '\n')
    return out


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
    lines = []
    before = after = 0
    for line in read_config(timidity):
        if line.number is None:
            lines.append(line.text)
            continue
        drum = line.section == DRUMS
        if drum and line.number in drums:
            notes = {line.number}
        elif line.section == MELODIC and line.number in melodic:
            notes = melodic[line.number]
        else:
            continue
        source = line.patch_path()
        if not os.path.exists(source):
            continue
        cut, size = cut_patch(source, notes, drum, line.options)
        target = os.path.join(out, line.folder.lstrip('/'), line.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'wb') as patch:
            patch.write(cut)
        lines.append(line.text)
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
