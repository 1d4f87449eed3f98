"""The installed Windows game (run under GALLERY_E2E_RUNNER): `cmake
--install` lays out the game folder itself in the prefix, with README.txt
beside it, the game plays from there, and the archive is one zip,
SkyGallery-<version>-win64.zip, holding that folder with its programs
stripped (no icon.bmp: the program carries its icon) and a README.txt in
plain text that tells the controls of README.md and every message of the
game, every text file with Windows line ends; the game plays from the
zip unpacked into an empty folder."""

import os
import re
import zipfile

from . import installing
from . import newcomer
from .installing import listing

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
# Every message box of the game, as the binding module spells it.
MESSAGES = ('Velmorine DLL ("Velmorine.dll") not found!',
            "Couldn't load Velmorine DLL for unknown reason!", "Corrupted Velmorine DLL!",
            'Couldn\'t find process "Launcher.exe"!', "Couldn't free Velmorine DLL!")


def readme_controls():
    """(control, what it does, the gamepad's control) of every row of
    README.md's controls table; its touch column is the web page's alone."""
    with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
        header = "| Mouse and keyboard | Gamepad | Touch screen (in the page) | What it does |"
        table = f.read().split(header, 1)[1].split("\n\n", 1)[0]
    rows = re.findall(r"^\| *(.+?) *\| *(.+?) *\| *(.+?) *\| *(.+?) *\|$", table,
                      flags=re.MULTILINE)[1:]
    return [tuple(cell.replace("`", "") for cell in (control, action, pad))
            for control, pad, _, action in rows]


def check_readme_text(checks, data, version, folder_name):
    """README.txt: CRLF line ends, plain text in UTF-8, and what it must tell."""
    bare_line_ends = data.count(b"\n") - data.count(b"\r\n")
    checks.that(bare_line_ends == 0 and data.count(b"\r") == data.count(b"\r\n") and
                data.endswith(b"\r\n"), "README.txt ends every line with CR LF",
                f"{bare_line_ends} lines end in LF alone")
    try:
        text = data.decode("utf-8-sig").replace("\r\n", "\n")
    except UnicodeDecodeError as error:
        checks.that(False, "README.txt is UTF-8 text", str(error))
        return
    markdown = [line for line in text.splitlines()
                if re.match(r"\s*(#|\|)|.*(`|\*\*|\]\()", line)]
    checks.that(not markdown, "README.txt is plain text, no Markdown", f"{markdown[:3]}")
    told = " ".join(text.split())
    wanted = [f"Sky Gallery {version}", "double-click Launcher.exe", folder_name, "setup.ini",
              *MESSAGES]
    wanted += [" ".join(f"{control} {action} gamepad: {pad}".split())
               for control, action, pad in readme_controls()]
    missing = [phrase for phrase in wanted if phrase not in told]
    checks.that(not missing, "README.txt names the version, how to start the game from the "
                "unzipped folder, its settings file, every control of README.md's table and "
                "every message",
                f"missing {missing}")
    checks.that("missing or damaged" in told, "README.txt tells what a damaged data file gives")


def run(build_dir, out_dir, checks, cmake="cmake", cpack="cpack"):
    game_dir = os.path.join(build_dir, "game")
    expected = listing(game_dir) | {"README.txt"}
    prefix = installing.install(checks, cmake, build_dir, out_dir, "prefix", expected,
                                "the installed folder holds exactly the game folder's files "
                                "and README.txt")
    if prefix is None:
        return
    newcomer.play_from(prefix, os.path.join(out_dir, "captures"), checks, "the installed game")

    packages = os.path.join(out_dir, "package")
    archive_name = installing.pack(checks, cpack, build_dir, packages, [], ".zip", "zip",
                                   "one archive, SkyGallery-<version>-win64.zip",
                                   named="-win64.zip")
    if archive_name is None:
        return
    unpacked = os.path.join(out_dir, "unpacked")
    os.makedirs(unpacked)
    with zipfile.ZipFile(os.path.join(packages, archive_name)) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        archive.extractall(unpacked)
    folder_name, inside = installing.check_one_top_folder(
        checks, names, expected, f"the zip {archive_name} holds the game folder in one top folder")
    if folder_name is None or inside != expected:
        return
    folder = os.path.join(unpacked, folder_name)
    checks.that("icon.bmp" not in inside, "the zip holds no icon.bmp (the program carries its icon)")
    text_files = sorted(n for n in inside if n.endswith((".txt", ".ini", ".cfg")))
    bare = []
    for name in text_files:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        if data.count(b"\n") != data.count(b"\r\n") or not data.endswith(b"\r\n"):
            bare.append(name)
    checks.that("setup.ini" in text_files and not bare,
                "every text file of the zip ends its lines with CR LF",
                f"text files {text_files}, with LF alone: {bare}")
    version = archive_name[len("SkyGallery-"):-len("-win64.zip")]
    with open(os.path.join(folder, "README.txt"), "rb") as f:
        check_readme_text(checks, f.read(), version, folder_name)
    for program in ("Launcher.exe", "Velmorine.dll"):
        with open(os.path.join(folder, program), "rb") as f:
            data = f.read()
        built = os.path.getsize(os.path.join(game_dir, program))
        checks.that(b".debug_info" not in data and len(data) < built,
                    f"{program} in the zip is stripped", f"{len(data)} bytes, built {built}")
    newcomer.play_from(folder, os.path.join(out_dir, "unpacked-captures"), checks,
                       "the game unpacked from the zip")
