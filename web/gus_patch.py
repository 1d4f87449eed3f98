"""Instrument patch files of the General MIDI patch set (one instrument of
one layer, several samples, each for a range of frequencies), as the sound
library's MIDI player reads them: which sample a note plays, and a copy of a
patch that holds only some of its samples."""

import struct

FILE_HEADER = 129  # the file's header
INSTRUMENT_HEADER = 63  # the one instrument's
LAYER_HEADER = 47  # its one layer's
SAMPLE_HEADER = 96  # each sample's, then its data
# Where a sample's header holds its data length, loop start and loop end
# (three 32-bit words), its low, high and root frequencies (three more), its
# envelope's six rates and six offsets, and its modes.
LENGTHS_AT, FREQUENCIES_AT = 8, 22
ENVELOPE_RATES_AT, ENVELOPE_OFFSETS_AT, MODES_AT = 37, 43, 55
ENVELOPE_POINTS = 6
# A sample's modes: 16-bit data, unsigned data, a loop (played back and
# forth, or reversed), and an envelope.
BITS16, UNSIGNED, LOOPING, PINGPONG, REVERSE, ENVELOPE = 0x01, 0x02, 0x04, 0x08, 0x10, 0x40
# An envelope the player drops: its six rates all 0x3F, or its last offset
# this or more.
TOP_RATES = bytes([0x3F] * ENVELOPE_POINTS)
DROPPED_LAST_OFFSET = 100
# The player reads up to two samples past a loop's end when it interpolates.
LOOP_GUARD_BYTES = 8

FIRST_SAMPLE = FILE_HEADER + INSTRUMENT_HEADER + LAYER_HEADER
# Where the headers say how many samples there are (a byte in the file's
# header and one in the layer's), how many bytes of sample data the file
# holds, and the instrument's and the layer's sizes (32-bit words).
SAMPLE_COUNTS = (85, FILE_HEADER + INSTRUMENT_HEADER + 6)
DATA_SIZE = 89
INSTRUMENT_SIZE = FILE_HEADER + 18
LAYER_SIZE = FILE_HEADER + INSTRUMENT_HEADER + 2


def note_frequency(note):
    """The player's frequency of a MIDI note, in thousandths of a hertz."""
    return round(440000 * 2 ** ((note - 69) / 12))


class Sample:
    def __init__(self, raw):
        self.raw = raw  # header and data, as in the file
        self.data_length, self.loop_start, self.loop_end = struct.unpack_from(
            '<III', raw, LENGTHS_AT)
        self.low, self.high, self.root = struct.unpack_from('<III', raw, FREQUENCIES_AT)
        self.envelope_rates = raw[ENVELOPE_RATES_AT:ENVELOPE_RATES_AT + ENVELOPE_POINTS]
        self.envelope_offsets = raw[ENVELOPE_OFFSETS_AT:ENVELOPE_OFFSETS_AT + ENVELOPE_POINTS]
        self.modes = raw[MODES_AT]

    def data(self):
        return self.raw[SAMPLE_HEADER:]

    def loops_to_the_end(self):
        """Whether the player plays the loop until the note has faded out,
        release included, and so never reads the data after it: a loop with
        an envelope that the player keeps (it drops envelopes whose rates
        are all at their top or whose last offset is 100 or more)."""
        return (self.modes & LOOPING != 0 and self.modes & ENVELOPE != 0 and
                self.modes & REVERSE == 0 and self.envelope_rates != TOP_RATES and
                self.envelope_offsets[-1] < DROPPED_LAST_OFFSET)

    def without_tail(self):
        """The sample without the data after its loop, where the player
        never reads it and the loudest point (from which the player scales
        the sample's volume) stays in; otherwise the sample as it is."""
        end = self.loop_end + LOOP_GUARD_BYTES
        if not self.loops_to_the_end() or end >= self.data_length:
            return self
        if peak(self.data()[:end], self.modes) != peak(self.data(), self.modes):
            return self
        raw = bytearray(self.raw[:SAMPLE_HEADER + end])
        struct.pack_into('<I', raw, LENGTHS_AT, end)
        return Sample(bytes(raw))


def peak(data, modes):
    """The largest magnitude of the sample data, as the player reads it."""
    unsigned = modes & UNSIGNED != 0
    if modes & BITS16:
        values = struct.unpack_from(f'<{len(data) // 2}{"H" if unsigned else "h"}', data)
    else:
        values = struct.unpack_from(f'{len(data)}{"B" if unsigned else "b"}', data)
    if unsigned:  # silence is the middle of the range, not 0
        middle = 1 << (15 if modes & BITS16 else 7)
        values = [v - middle for v in values]
    return max((abs(v) for v in values), default=0)


def read_samples(data):
    """The samples of a patch file, in the file's order."""
    count = data[SAMPLE_COUNTS[1]]
    samples, pos = [], FIRST_SAMPLE
    for _ in range(count):
        (length,) = struct.unpack_from('<I', data, pos + LENGTHS_AT)
        end = pos + SAMPLE_HEADER + length
        if end > len(data):
            raise ValueError('patch file cut short')
        samples.append(Sample(data[pos:end]))
        pos = end
    return samples


def played_sample(samples, frequency, drum):
    """The index of the sample the player takes for a note of this frequency:
    a drum plays its first sample; otherwise the first whose range holds the
    frequency, or failing that the one whose root frequency is nearest."""
    if drum or len(samples) == 1:
        return 0
    for index, sample in enumerate(samples):
        if sample.low <= frequency <= sample.high:
            return index
    return min(range(len(samples)), key=lambda i: abs(samples[i].root - frequency))


def keep_samples(data, keep, cut_tails=False):
    """A copy of the patch file with only the samples whose indexes are in
    keep, in their order, and with cut_tails each without the data after its
    loop that the player never reads: the sample counts of its headers say
    how many, and its sizes lose what was left out."""
    keep = set(keep)
    samples = read_samples(data)
    kept = [samples[i] for i in sorted(keep)]
    if cut_tails:
        kept = [sample.without_tail() for sample in kept]
    out = bytearray(data[:FIRST_SAMPLE]) + b''.join(sample.raw for sample in kept)
    for offset in SAMPLE_COUNTS:
        out[offset] = len(kept)
    left_out = sum(len(s.raw) for s in samples) - sum(len(s.raw) for s in kept)
    shrink(out, INSTRUMENT_SIZE, left_out)
    shrink(out, LAYER_SIZE, left_out)
    shrink(out, DATA_SIZE, sum(s.data_length for s in samples) - sum(s.data_length for s in kept))
    return bytes(out)


def shrink(data, offset, by):
    (size,) = struct.unpack_from('<I', data, offset)
    struct.pack_into('<I', data, offset, max(size - by, 0))
