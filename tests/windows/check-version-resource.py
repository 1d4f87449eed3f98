#!/usr/bin/env python3
"""Checks a Windows program's or library's version resource, and a
program's manifest:
    check-version-resource.py <program.exe or library.dll> <version> <product name>
- the version resource's fixed file and product version are <version>
  (major.minor.patch, the fourth number 0), its file type that of a program
  or a library, as the file's name says, and its strings name the product,
  the version, the file's own name as the original file name, a
  description, a maker and a copyright, in the language its translation
  list names;
- a program's manifest (RT_MANIFEST 1) parses as XML and declares
  per-monitor DPI awareness, the supported Windows versions from Vista to 10
  and 11, and the common controls of version 6."""
import os
import struct
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pe_resources import RT_MANIFEST, RT_VERSION, resources_of_type  # noqa: E402

FIXED_SIGNATURE = 0xFEEF04BD
VFT_APP = 1
VFT_DLL = 2
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, condition, what, detail=""):
        print(("ok: " if condition else "FAIL: ") + what + ("" if condition else f" ({detail})"))
        self.count += 0 if condition else 1
        return condition


def align4(offset):
    return (offset + 3) & ~3


def version_node(data, offset=0):
    """(key, value bytes, children) of one node of a version resource."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = align4(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_start:value_start + value_size]
    children = []
    child = align4(value_start + value_size)
    while child < end:
        node = version_node(data, child)
        children.append(node)
        child = align4(child + struct.unpack_from("<H", data, child)[0])
    return key, value, children


def text_of(value):
    return value.decode("utf-16-le").rstrip("\0")


def check_version(failures, data, version, product, file_name):
    key, fixed, blocks = version_node(data)
    failures.check(key == "VS_VERSION_INFO", "the version resource is a VS_VERSION_INFO", key)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    file_type = struct.unpack_from("<I", fixed, 36)[0]
    numbers = tuple(int(n) for n in version.split(".")) + (0,)
    as_numbers = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)  # noqa: E731
    library = file_name.lower().endswith(".dll")
    failures.check(signature == FIXED_SIGNATURE and file_type == (VFT_DLL if library else VFT_APP),
                   f"the fixed file information is that of a {'library' if library else 'program'}",
                   f"{signature:#x} {file_type}")
    failures.check(as_numbers(file_ms, file_ls) == numbers and
                   as_numbers(product_ms, product_ls) == numbers,
                   f"the fixed file and product versions are {numbers}",
                   f"{as_numbers(file_ms, file_ls)} and {as_numbers(product_ms, product_ls)}")
    by_key = {block[0]: block for block in blocks}
    languages = by_key.get("StringFileInfo", ("", b"", []))[2]
    translation = by_key.get("VarFileInfo", ("", b"", []))[2]
    if not failures.check(len(languages) == 1 and len(translation) == 1,
                          "one string table and one translation list",
                          f"{[block[0] for block in blocks]}"):
        return
    table_key, _, strings = languages[0]
    language, code_page = struct.unpack_from("<HH", translation[0][1])
    failures.check(table_key.lower() == f"{language:04x}{code_page:04x}",
                   "the translation list names the string table's language", table_key)
    values = {name: text_of(value) for name, value, _ in strings}
    expected = {"ProductName": product, "ProductVersion": version, "FileVersion": version,
                "OriginalFilename": file_name}
    failures.check(all(values.get(name) == text for name, text in expected.items()),
                   f"the strings name {product} {version} and {file_name}", f"{values}")
    present = ("FileDescription", "CompanyName", "LegalCopyright")
    failures.check(all(values.get(name) for name in present),
                   "a description, a maker and a copyright", f"{values}")


def check_manifest(failures, manifests, version):
    if not failures.check(list(manifests) == [1], "one manifest, the program's own (id 1)",
                          f"ids {list(manifests)}"):
        return
    try:
        root = ET.fromstring(manifests[1])
    except ET.ParseError as error:
        failures.check(False, "the manifest parses as XML", str(error))
        return
    failures.check(root.tag == ASM_V1 + "assembly", "the manifest is an assembly", root.tag)
    identity = root.find(ASM_V1 + "assemblyIdentity")
    failures.check(identity is not None and identity.get("version") == version + ".0",
                   f"the assembly's version is {version}.0",
                   None if identity is None else identity.get("version"))
    settings = root.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
    aware = None if settings is None else settings.find(SETTINGS_2005 + "dpiAware")
    awareness = None if settings is None else settings.find(SETTINGS_2016 + "dpiAwareness")
    awareness_text = "" if awareness is None else awareness.text or ""
    failures.check(aware is not None and (aware.text or "").strip().lower() == "true/pm" and
                   [part.strip() for part in awareness_text.split(",")][:1] == ["PerMonitorV2"],
                   "per-monitor DPI awareness (dpiAware true/pm, dpiAwareness PerMonitorV2 first)",
                   f"{None if aware is None else aware.text!r} {awareness_text!r}")
    declared = {os_entry.get("Id", "").lower()
                for os_entry in root.iter(COMPATIBILITY + "supportedOS")}
    missing = [name for guid, name in SUPPORTED_OS.items() if guid not in declared]
    failures.check(not missing, "Windows Vista, 7, 8, 8.1, 10 and 11 as supported systems",
                   f"missing {missing}")
    controls = [dependency for dependency in root.iter(ASM_V1 + "assemblyIdentity")
                if dependency.get("name") == "Microsoft.Windows.Common-Controls"]
    failures.check(len(controls) == 1 and controls[0].get("version") == "6.0.0.0" and
                   controls[0].get("publicKeyToken") == "6595b64144ccf1df",
                   "a dependency on the common controls 6.0.0.0",
                   f"{[c.attrib for c in controls]}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, version, product = sys.argv[1:]
    failures = Failures()
    versions = resources_of_type(program, RT_VERSION)
    if failures.check(list(versions) == [1], "one version resource", f"ids {list(versions)}"):
        check_version(failures, versions[1], version, product, os.path.basename(program))
    if not program.lower().endswith(".dll"):
        check_manifest(failures, resources_of_type(program, RT_MANIFEST), version)
    sys.exit(1 if failures.count else 0)


if __name__ == "__main__":
    main()
