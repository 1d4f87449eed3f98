#!/usr/bin/env python3
"""Checks that a Windows program carries an icon file as its first icon:
    check-icon-resource.py <program.exe> <icon.ico>
The program's first icon group, with the icon images it names, is put back
together as an icon file and compared with the given one byte for byte."""
import os
import struct
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe_resources import RT_GROUP_ICON, RT_ICON, by_type, first_data, resource_section  # noqa: E402


def main():
    image = open(sys.argv[1], "rb").read()
    expected = open(sys.argv[2], "rb").read()
    rsrc, base = resource_section(image)
    groups = by_type(rsrc, RT_GROUP_ICON)
    if not groups:
        sys.exit(f"FAIL: {sys.argv[1]} holds no icon group (expected the icon of {sys.argv[2]})")
    group = first_data(rsrc, base, groups[0][1])
    icons = {key: first_data(rsrc, base, target) for key, target, _ in by_type(rsrc, RT_ICON)}
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    rebuilt_head = struct.pack("<HHH", reserved, kind, count)
    rebuilt_images = b""
    offset = 6 + 16 * count
    for i in range(count):
        fields = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        image_id = fields[7]
        if image_id not in icons:
            sys.exit(f"FAIL: icon group names image {image_id}, which the program does not hold")
        data = icons[image_id]
        rebuilt_head += struct.pack("<BBBBHHII", *fields[:7], offset)
        rebuilt_images += data
        offset += len(data)
    rebuilt = rebuilt_head + rebuilt_images
    if rebuilt != expected:
        first = next((i for i, (a, b) in enumerate(zip(rebuilt, expected)) if a != b),
                     min(len(rebuilt), len(expected)))
        sys.exit(f"FAIL: the program's first icon ({count} images, {len(rebuilt)} bytes) is not "
                 f"{sys.argv[2]} ({len(expected)} bytes): they differ from byte {first}")
    print(f"the program's first icon is {sys.argv[2]}: {count} images, {len(expected)} bytes")


if __name__ == "__main__":
    main()
