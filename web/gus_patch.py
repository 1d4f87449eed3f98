"""Instrument patch files of the General MIDI patch set (one instrument of
one layer, several samples, each for a range of frequencies), as the sound
library's MIDI player reads them: which sample a note plays, and a copy of a
patch that holds only some of its samples."""

import struct

FILE_HEADER = 129  # the file's header: sample count at 85, data size at 89
INSTRUMENT_HEADER = 63  # the instrument's, with its size at 18
LAYER_HEADER = 47  # the layer's, with its size at 2 and sample count at 6
SAMPLE_HEADER = 96  # each sample's, then its data
FIRST_SAMPLE = FILE_HEADER + INSTRUMENT_HEADER + LAYER_HEADER
INSTRUMENT_SIZE = FILE_HEADER + 18
LAYER_SIZE = FILE_HEADER + INSTRUMENT_HEADER + 2
SAMPLE_COUNTS = (FILE_HEADER - 44, FILE_HEADER + INSTRUMENT_HEADER + 6)
DATA_SIZE = FILE_HEADER - 40


def note_frequency(note):
    """The player's frequency of a MIDI note, in thousandths of a hertz."""
    return round(440000 * 2 ** ((note - 69) / 12))


class Sample:
    def __init__(self, raw):
        self.raw = raw  # header and data, as in the file
        (length,) = struct.unpack_from('<I', raw, 8)
        self.low, self.high, self.root = struct.unpack_from('<III', raw, 22)
        self.data_length = length


def read_samples(data):
    """The samples of a patch file, in the file's order."""
    count = data[SAMPLE_COUNTS[1]]
    samples, pos = [], FIRST_SAMPLE
    for _ in range(count):
        (length,) = struct.unpack_from('<I', data, pos + 8)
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


def keep_samples(data, keep):
    """A copy of the patch file with only the samples whose indexes are in
    keep, in their order: the sample counts of its headers say how many, and
    its sizes lose what was left out."""
    keep = set(keep)
    samples = read_samples(data)
    kept = [samples[i] for i in sorted(keep)]
    out = bytearray(data[:FIRST_SAMPLE]) + b''.join(sample.raw for sample in kept)
    for offset in SAMPLE_COUNTS:
        out[offset] = len(kept)
    dropped = [s for i, s in enumerate(samples) if i not in keep]
    shrink(out, INSTRUMENT_SIZE, sum(len(s.raw) for s in dropped))
    shrink(out, LAYER_SIZE, sum(len(s.raw) for s in dropped))
    shrink(out, DATA_SIZE, sum(s.data_length for s in dropped))
    return bytes(out)


def shrink(data, offset, by):
    (size,) = struct.unpack_from('<I', data, offset)
    struct.pack_into('<I', data, offset, max(size - by, 0))
