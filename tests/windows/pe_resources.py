"""Reads the resources of a Windows program (a PE image) with the standard
library alone: the tests of Launcher.exe's icon, version and manifest."""
import struct
import sys

RT_ICON, RT_VERSION, RT_GROUP_ICON, RT_MANIFEST = 3, 16, 14, 24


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
    """(id, offset, is a directory) of every resource of one type."""
    for key, target, is_dir in entries(rsrc, 0):
        if key == wanted and is_dir:
            return list(entries(rsrc, target))
    return []


def resources_of_type(path, wanted):
    """{id: data of its first language} of every resource of one type."""
    with open(path, "rb") as f:
        rsrc, base = resource_section(f.read())
    return {key: first_data(rsrc, base, target) for key, target, _ in by_type(rsrc, wanted)}
