#!/usr/bin/env python3
"""Writes the seed corpus of the .dft reader's fuzz target (run once; the
files are committed). Each seed is a small font written from scratch."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def font(line_height, baseline, oversample, glyphs):
    """glyphs: {code: (width, height, offset_x, offset_y, advance, coverage)}"""
    table = bytearray()
    bitmaps = bytearray()
    for code in range(256):
        w, h, ox, oy, adv, cov = glyphs.get(code, (0, 0, 0, 0, 0, b""))
        offset = 4116 + len(bitmaps) if w * h else 0
        table += struct.pack("<IHHhhhH", offset, w, h, ox, oy, adv, 0)
        bitmaps += bytes(cov[: w * h]).ljust(w * h, b"\0")
    size = 20 + len(table) + len(bitmaps)
    header = b"DFT1" + struct.pack("<HHHHHHI", 1, line_height, baseline, oversample, 256, 0, size)
    return header + table + bitmaps


def box(w, h):
    return bytes(255 if x in (0, w - 1) or y in (0, h - 1) else 0 for y in range(h) for x in range(w))


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "empty-glyphs.dft": font(8, 6, 1, {0x20: (0, 0, 0, 0, 4, b"")}),
        "two-glyphs.dft": font(10, 8, 1, {
            0x20: (0, 0, 0, 0, 3, b""),
            0x41: (5, 7, 0, 1, 6, box(5, 7)),
            0xC0: (5, 7, 0, 1, 6, box(5, 7)),
        }),
        "oversampled.dft": font(12, 9, 4, {0x2E: (4, 4, 2, 30, 8, bytes([128] * 16))}),
    }
    # Two near misses: a wrong size field and a bitmap running off the end.
    bad = bytearray(seeds["two-glyphs.dft"])
    bad[16:20] = struct.pack("<I", len(bad) + 1)
    seeds["size-field-wrong.dft"] = bytes(bad)
    short = bytearray(seeds["two-glyphs.dft"][:-3])
    short[16:20] = struct.pack("<I", len(short))
    seeds["bitmap-past-end.dft"] = bytes(short)
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
