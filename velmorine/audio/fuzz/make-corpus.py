#!/usr/bin/env python3
"""Writes the seed corpora of the sound fuzz targets (run once; the files are
committed): a few tiny WAV files and MIDI files written from scratch."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def wav(channels, bits, rate, frames):
    width = bits // 8
    data = bytearray()
    for i in range(frames):
        value = math.sin(2 * math.pi * 440 * i / rate)
        for _ in range(channels):
            if bits == 8:
                data += bytes([int(128 + 100 * value)])
            else:
                data += struct.pack("<h", int(8000 * value))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * width, channels * width, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def midi(fmt, tracks, division=96):
    out = b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division)
    for track in tracks:
        out += b"MTrk" + struct.pack(">I", len(track)) + track
    return out


def notes(channel, program, pitches, length):
    track = bytes([0x00, 0xC0 | channel, program])
    for pitch in pitches:
        track += bytes([0x00, 0x90 | channel, pitch, 0x64, length, 0x80 | channel, pitch, 0x40])
    return track + bytes([0x00, 0xFF, 0x2F, 0x00])


def main():
    seeds = {
        "wav-corpus/mono16.wav": wav(1, 16, 22050, 64),
        "wav-corpus/stereo16.wav": wav(2, 16, 44100, 32),
        "wav-corpus/mono8.wav": wav(1, 8, 11025, 64),
        "music-corpus/one-track.mid": midi(0, [bytes([0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20])
                                               + notes(0, 80, [60, 64, 67], 24)]),
        "music-corpus/two-tracks.mid": midi(1, [bytes([0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                                       0x00, 0xFF, 0x2F, 0x00]),
                                                notes(9, 0, [36, 38], 12)]),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
