#!/usr/bin/env python3
"""Checks that a Windows program carries an icon file as its first icon:
    check-icon-resource.py <program.exe> <icon.ico>
The program's first icon group, with the icon images it names, is put back
together as an icon file and compared with the given one byte for byte."""
import struct
import sys

RT_ICON, RT_GROUP_ICON = 3, 14


def resource_section(image):
    """The resource section's bytes and its virtual address."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit("FAIL: no PE image")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    magic = struct.unpack_from("<H", image, pe + 24)[0]
    directories = pe + 24 + (112 if magic == 0x20B else 96)
    rva, size = struct.unpack_from("<II", image, directories + 2 * 8)
    if size == 0:
        sys.exit("FAIL: the program has no resources")
    table = pe + 24 + optional_size
    for i in range(sections):
        _, vsize, vaddr, raw_size, raw_ptr = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if vaddr <= rva < vaddr + max(vsize, raw_size):
            return image[raw_ptr + rva - vaddr:raw_ptr + raw_size], rva
    sys.exit("FAIL: the resource directory lies in no section")


def entries(rsrc, offset):
    """(id or name, offset, is a directory) of a resource directory, in order."""
    named, numbered = struct.unpack_from("<12xHH", rsrc, offset)
    for i in range(named + numbered):
        key, target = struct.unpack_from("<II", rsrc, offset + 16 + 8 * i)
        yield key, target & 0x7FFFFFFF, bool(target & 0x80000000)


def first_data(rsrc, base, offset):
    """The data of a resource's first language."""
    for _, target, is_dir in entries(rsrc, offset):
        if is_dir:
            return first_data(rsrc, base, target)
        rva, size = struct.unpack_from("<II", rsrc, target)
        return rsrc[rva - base:rva - base + size]
    return None


def by_type(rsrc, wanted):
    for key, target, is_dir in entries(rsrc, 0):
        if key == wanted and is_dir:
            return list(entries(rsrc, target))
    return []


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
