#!/usr/bin/env python3
"""The page's music instruments, cut to the notes the tune plays:
    page_patches_test.py GAME_DIR PATCHES.cfg [RENDERER]
stages the patch files as the page's build does (web/stage_files.py) from
the game folder's tune and the patch set's configuration, and checks that
the page's player (RENDERER, the default build's bench/web_tune_render)
renders the tune with the staged files exactly as with the whole patch set,
so that every note finds its instrument and the very sample it plays from
the whole patch file; and, on small made-up patch files and tunes, which
notes a tune plays, which sample the player takes and what a cut copy
holds; and how a patch set's configuration reads."""

import os
import pathlib
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'web'))
sys.path.insert(0, os.path.join(here, '..', '..', 'bench', 'web'))

import gus_patch  # noqa: E402
import music_patches  # noqa: E402
import stage_files  # noqa: E402

GAME_DIR = PATCHES_CFG = RENDERER = None
RATE = 44100  # the renderer's frames a second, two samples each


def made_up_patch(ranges, samples=None):
    """A patch file of one sample per (low, high, root) frequency range,
    each with a few bytes of data that name it, or with the (data, loop
    end, modes, envelope offsets) of samples."""
    header = bytearray(gus_patch.FIRST_SAMPLE)
    header[:12] = b'GF1PATCH110\0'
    header[82] = header[151] = 1  # one instrument, one layer
    body = b''
    for index, (low, high, root) in enumerate(ranges):
        data = bytes([index]) * (4 + index)
        sample = bytearray(gus_patch.SAMPLE_HEADER)
        if samples:
            modes, offsets = gus_patch.MODES_AT, gus_patch.ENVELOPE_OFFSETS_AT
            data, loop_end, sample[modes], sample[offsets:offsets + 6] = samples[index]
            rates = gus_patch.ENVELOPE_RATES_AT
            sample[rates:rates + 6] = bytes([0x3F, 0x3F, 0x3F, 0x8D, 0x3F, 0x3F])
            struct.pack_into('<I', sample, gus_patch.LENGTHS_AT + 8, loop_end)
        struct.pack_into('<I', sample, gus_patch.LENGTHS_AT, len(data))
        struct.pack_into('<III', sample, gus_patch.FREQUENCIES_AT, low, high, root)
        body += bytes(sample) + data
    for offset in gus_patch.SAMPLE_COUNTS:
        header[offset] = len(ranges)
    struct.pack_into('<I', header, gus_patch.INSTRUMENT_SIZE,
                     gus_patch.INSTRUMENT_HEADER + gus_patch.LAYER_HEADER + len(body))
    struct.pack_into('<I', header, gus_patch.LAYER_SIZE, len(body))
    return bytes(header) + body


def made_up_tune(*tracks):
    """A MIDI file of tracks, each given as its events' bytes."""
    data = b'MThd' + struct.pack('>IHHH', 6, 1, len(tracks), 96)
    for events in tracks:
        data += b'MTrk' + struct.pack('>I', len(events)) + events
    return data


class TuneNotes(unittest.TestCase):
    def test_each_note_counts_for_the_program_of_its_channel_at_that_moment(self):
        first = bytes([
            0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  # tempo
            0x00, 0xC0, 48,  # channel 0: program 48
            0x00, 0x90, 60, 100,
            0x81, 0x00, 72, 100,  # a two-byte time, the status running on
            0x00, 60, 0,  # a note-on of velocity 0 ends a note
            0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,  # a system message
            0x00, 0xC0, 13,  # channel 0 changes to program 13
            0x00, 0x90, 84, 100,
            0x00, 0xFF, 0x2F, 0x00])
        second = bytes([
            0x00, 0xB1, 0x07, 100,  # a controller
            0x00, 0xE1, 0x00, 0x40,  # pitch bend
            0x00, 0xD1, 0x10,  # channel pressure
            0x00, 0x91, 40, 100,  # channel 1 plays before any program change
            0x00, 0x91, 99, 0,  # velocity 0: not played
            0x00, 0xC9, 5,  # the drum channel's program is not an instrument
            0x00, 0x99, 36, 90,
            0x00, 0xFF, 0x2F, 0x00])
        with tempfile.TemporaryDirectory(prefix='gallery-tune-') as work:
            path = os.path.join(work, 'tune.mid')
            pathlib.Path(path).write_bytes(made_up_tune(first, second))
            melodic, drums = stage_files.tune_notes(path)
        self.assertEqual(melodic, {48: {60, 72}, 13: {84}, 0: {40}})
        self.assertEqual(drums, {36})


class PlayedSample(unittest.TestCase):
    RANGES = [(1000, 5000, 3000), (4000, 9000, 6000), (20000, 30000, 25000)]

    def test_the_player_takes_the_first_range_or_the_nearest_root(self):
        samples = gus_patch.read_samples(made_up_patch(self.RANGES))
        cases = [  # frequency, drum, sample taken
            (1000, False, 0), (4500, False, 0),  # in two ranges: the first
            (5000, False, 0),  # a range's top is in it, though the next one's holds it too
            (5001, False, 1), (9000, False, 1),
            (12000, False, 1), (18000, False, 2),  # in none: the nearest root
            (25000, True, 0),  # a drum plays its first sample
        ]
        for frequency, drum, wanted in cases:
            with self.subTest(frequency=frequency, drum=drum):
                self.assertEqual(gus_patch.played_sample(samples, frequency, drum), wanted)

    def test_a_cut_copy_holds_the_kept_samples_and_says_how_many(self):
        whole = made_up_patch(self.RANGES)
        cut = gus_patch.keep_samples(whole, {2, 0})
        for offset in gus_patch.SAMPLE_COUNTS:
            self.assertEqual(cut[offset], 2)
        kept = gus_patch.read_samples(cut)
        self.assertEqual([s.raw for s in kept],
                         [s.raw for s in gus_patch.read_samples(whole)[::2]])
        self.assertEqual(len(cut), gus_patch.FIRST_SAMPLE + sum(len(s.raw) for s in kept))
        (layer_size,) = struct.unpack_from('<I', cut, gus_patch.LAYER_SIZE)
        self.assertEqual(layer_size, len(cut) - gus_patch.FIRST_SAMPLE)
        self.assertEqual(gus_patch.keep_samples(whole, range(3)), whole)


class CutTails(unittest.TestCase):
    def test_only_a_loop_that_plays_to_the_end_loses_the_data_after_it(self):
        loud_start = struct.pack('<8h', 30000, 9, 8, 7, 6, 5, 4, 3) * 8
        loud_tail = struct.pack('<64h', *([5] * 63 + [30000]))
        envelope, odd_envelope = bytes([246, 246, 246, 0, 0, 0]), bytes([246] * 6)
        looped = gus_patch.BITS16 | gus_patch.LOOPING | gus_patch.ENVELOPE
        cases = [  # what, (data, loop end, modes, envelope offsets), data kept
            ('a loop with an envelope', (loud_start, 32, looped, envelope), 40),
            ('no envelope', (loud_start, 32, looped & ~gus_patch.ENVELOPE, envelope), 128),
            ('no loop', (loud_start, 32, looped & ~gus_patch.LOOPING, envelope), 128),
            ('a reversed loop', (loud_start, 32, looped | gus_patch.REVERSE, envelope), 128),
            ('an envelope the player drops', (loud_start, 32, looped, odd_envelope), 128),
            ('the loudest point after the loop', (loud_tail, 32, looped, envelope), 128),
        ]
        ranges = [(1000, 2000, 1500)] * len(cases)
        whole = made_up_patch(ranges, [sample for _, sample, _ in cases])
        cut = gus_patch.read_samples(gus_patch.keep_samples(whole, range(len(cases)), True))
        for (what, (data, _, _, _), kept), sample in zip(cases, cut):
            with self.subTest(what):
                self.assertEqual(sample.data(), data[:kept])
                self.assertEqual(sample.data_length, kept)
        self.assertEqual(gus_patch.keep_samples(whole, range(len(cases))), whole)


    def test_drums_and_stripped_instruments_keep_their_tails(self):
        data = struct.pack('<64h', *([30000] + [5] * 63))
        looped = gus_patch.BITS16 | gus_patch.LOOPING | gus_patch.ENVELOPE
        patch = made_up_patch([(1000, 2000, 1500)], [(data, 32, looped, bytes([246] * 3 + [0] * 3))])
        cases = [  # drum, configuration options, data kept
            (False, {}, 40), (True, {}, 128), (False, {'strip': 'env'}, 128)]
        with tempfile.TemporaryDirectory(prefix='gallery-patch-') as work:
            path = os.path.join(work, 'made-up.pat')
            pathlib.Path(path).write_bytes(patch)
            for drum, options, kept in cases:
                with self.subTest(drum=drum, options=options):
                    cut, _ = stage_files.cut_patch(path, {60}, drum, options)
                    self.assertEqual(gus_patch.read_samples(cut)[0].data_length, kept)


class FixedNote(unittest.TestCase):
    def test_a_fixed_note_of_the_configuration_chooses_the_samples_kept(self):
        """An instrument the configuration plays at one note (note=) keeps the
        sample of that note, whatever the tune plays; another keeps the
        samples of the tune's notes."""
        low, high = gus_patch.note_frequency(60), gus_patch.note_frequency(72)
        ranges = [(low - 1000, low + 1000, low), (high - 1000, high + 1000, high)]
        with tempfile.TemporaryDirectory(prefix='gallery-fixed-note-') as work:
            patches = os.path.join(work, 'patches')
            os.makedirs(patches)
            for name in ('fixed', 'free'):
                pathlib.Path(patches, name + '.pat').write_bytes(made_up_patch(ranges))
            config = os.path.join(work, 'patches.cfg')
            pathlib.Path(config).write_text(
                f'dir {patches}\nbank 0\n0 fixed note=72\n1 free.pat\n', encoding='utf-8')
            out = os.path.join(work, 'out')
            stage_files.stage_patches(config, out, {0: {60}, 1: {60}}, set())
            whole = gus_patch.read_samples(made_up_patch(ranges))
            for name, wanted in (('fixed', whole[1]), ('free', whole[0])):
                with self.subTest(name):
                    staged = pathlib.Path(out, patches.lstrip('/'), name + '.pat').read_bytes()
                    self.assertEqual([s.raw for s in gus_patch.read_samples(staged)], [wanted.raw])


class Configuration(unittest.TestCase):
    def test_one_reading_gives_the_patches_and_the_lines_with_another_folder(self):
        text = ('# made up\n'
                '0 before-any-section\n'
                'dir /patches\n'
                'bank 0\n'
                '  0 piano amp=80 note=60\n'
                '1\tstrings.pat\n'
                'drumset 0\n'
                '36 drums/kick\n')
        with tempfile.TemporaryDirectory(prefix='gallery-config-') as work:
            path = os.path.join(work, 'patches.cfg')
            pathlib.Path(path).write_text(text, encoding='utf-8')
            patches = stage_files.config_patches(path)
            options = [line.options for line in stage_files.read_config(path) if line.number == 0]
            beside = stage_files.config_lines(path)
            moved = stage_files.config_lines(path, '/elsewhere')
            folder = stage_files.staged_folder('/out', path)
        self.assertEqual(patches, {(('bank', 0), 0): '/patches/piano.pat',
                                   (('bank', 0), 1): '/patches/strings.pat',
                                   (('drumset', 0), 36): '/patches/drums/kick.pat'})
        self.assertEqual(options, [{'amp': '80', 'note': '60'}])
        played = ['bank 0', '  0 piano amp=80 note=60', '1\tstrings.pat', 'drumset 0',
                  '36 drums/kick']
        self.assertEqual(beside, played)
        self.assertEqual(moved, ['dir /elsewhere'] + played)
        self.assertEqual(folder, '/out/patches')


class StagedPatches(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix='gallery-page-patches-')
        cls.tune = os.path.join(GAME_DIR, 'data', 'sound', 'music.mid')
        melodic, drums = stage_files.tune_notes(cls.tune)
        stage_files.stage_patches(PATCHES_CFG, cls.work.name, melodic, drums)
        cls.staged = os.path.join(cls.work.name, PATCHES_CFG.lstrip('/'))

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_the_tune_sounds_the_same_with_the_staged_patches(self):
        """The player renders the tune with the staged patch files exactly as
        with the whole patch set: every note finds its instrument and the
        very sample it plays from the whole patch."""
        if RENDERER is None:
            self.skipTest('no renderer of the tune (the default build\'s bench/web_tune_render)')
        work = self.work.name
        config = stage_files.config_with_folder(
            self.staged, stage_files.staged_folder(work, self.staged), os.path.join(work, 'staged.cfg'))
        whole = music_patches.render(RENDERER, self.tune, PATCHES_CFG,
                                     os.path.join(work, 'whole.raw'))
        staged = music_patches.render(RENDERER, self.tune, config, os.path.join(work, 'staged.raw'))
        self.assertGreater(len(whole), 2 * RATE, 'the tune is heard for a second at least')
        if staged != whole:
            differing = [i for i in range(min(len(staged), len(whole))) if staged[i] != whole[i]]
            self.fail(f'the staged tune lasts {len(staged) // 2} frames, the whole one '
                      f'{len(whole) // 2}; {len(differing)} samples differ, the first at '
                      f'{differing[0] / 2 / RATE if differing else 0:.3f} s of the tune')

    def test_the_cut_patches_are_smaller(self):
        staged = stage_files.config_patches(self.staged)
        whole = stage_files.config_patches(PATCHES_CFG)
        self.assertGreater(len(staged), 0)
        self.assertLess(sum(os.path.getsize(os.path.join(self.work.name, path.lstrip('/')))
                            for path in staged.values()),
                        sum(os.path.getsize(whole[key]) for key in staged))


if __name__ == '__main__':
    GAME_DIR, PATCHES_CFG = sys.argv[1], sys.argv[2]
    RENDERER = sys.argv[3] if len(sys.argv) > 3 else None
    unittest.main(argv=sys.argv[:1], verbosity=1)
