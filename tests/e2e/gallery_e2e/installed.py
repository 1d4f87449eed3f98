"""The installed game: `cmake --install` lays out the ready-to-run folder
(the same files as the build's game folder) in lib/sky-gallery under the
prefix, with the launcher bin/sky-gallery, the menu entry in
share/applications and the icon in share/icons/hicolor; the game plays from
its folder, also when the menu entry's command starts it from elsewhere
(in the player's own folder, see player_folders.py);
and the CPack archive holds the same tree, with a menu entry that names no
absolute path and programs without debug information, which still play."""

import os
import shlex
import shutil
import struct
import subprocess
import tarfile

from . import frames as F
from . import installing
from . import newcomer
from .game import GameCopy
from .installing import listing

GAME = "lib/sky-gallery"
LAUNCHER = "bin/sky-gallery"
ENTRY = "share/applications/sky-gallery.desktop"


def desktop_entry(text):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            group = line.strip()
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key.strip()] = value
    return keys


def check_entry_is_valid(checks, path, what):
    validator = shutil.which("desktop-file-validate")
    if validator is None:
        print("SKIP: desktop-file-validate is not installed (tools/install-deps.sh test installs it)")
        return
    validating = subprocess.run([validator, path], capture_output=True, text=True)
    checks.that(validating.returncode == 0 and validating.stdout.strip() == "",
                f"desktop-file-validate finds nothing wrong with {what}",
                (validating.stdout + validating.stderr).strip()[-300:])


def elf_section_names(path):
    """The names of an ELF file's sections (64-bit, little-endian)."""
    with open(path, "rb") as f:
        image = f.read()
    if image[:6] != b"\x7fELF\x02\x01":
        raise AssertionError(f"{path} is no 64-bit little-endian ELF file")
    table, = struct.unpack_from("<Q", image, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", image, 0x3A)
    headers = [struct.unpack_from("<I4xQQQ", image, table + i * entry_size) for i in range(count)]
    names_offset = headers[names_index][3] if count else 0
    names = []
    for name, *_ in headers:
        start = names_offset + name
        names.append(image[start:image.index(b"\0", start)].decode("ascii"))
    return names


def check_stripped(checks, folder, game_dir):
    """The archive's programs carry no debug sections and are smaller than built."""
    for program in ("Launcher.exe", "Velmorine.dll"):
        path = os.path.join(folder, program)
        debug = [name for name in elf_section_names(path) if name.startswith((".debug", ".zdebug"))]
        built = os.path.getsize(os.path.join(game_dir, program))
        checks.that(not debug and os.path.getsize(path) < built,
                    f"{program} in the archive carries no debug information",
                    f"{os.path.getsize(path)} bytes (built {built}), sections {debug}")


def run(build_dir, out_dir, checks, cmake="cmake", cpack="cpack"):
    game_dir = os.path.join(build_dir, "game")
    icons = {os.path.join("share/icons/hicolor", name)
             for name in listing(os.path.join(build_dir, "icons", "hicolor"))}
    expected = {os.path.join(GAME, name) for name in listing(game_dir)} | icons | {LAUNCHER, ENTRY}
    # A space in the prefix: the menu entry must quote its command.
    prefix = installing.install(checks, cmake, build_dir, out_dir, "my prefix", expected,
                                "the prefix holds the game folder in lib/sky-gallery, the "
                                "launcher, the menu entry and the icon in every size")
    if prefix is None:
        return
    folder = os.path.join(prefix, GAME)
    checks.that({"Launcher.exe", "Velmorine.dll", "setup.ini", "icon.bmp", "data/font.dft"} <=
                listing(folder), "Launcher.exe, Velmorine.dll, setup.ini, icon.bmp and data/ side by side")
    checks.that(os.access(os.path.join(folder, "Launcher.exe"), os.X_OK) and
                os.access(os.path.join(prefix, LAUNCHER), os.X_OK),
                "the installed Launcher.exe and bin/sky-gallery may be run")
    checks.that(len(icons) >= 8 and all(name.endswith("/apps/sky-gallery.png") for name in icons),
                "the icon is installed as sky-gallery.png in every size of the icon theme",
                f"{sorted(icons)}")

    entry_path = os.path.join(prefix, ENTRY)
    with open(entry_path, encoding="utf-8") as f:
        entry = desktop_entry(f.read())
    command = shlex.split(entry.get("Exec", ""))
    checks.that(command == [os.path.join(prefix, LAUNCHER)] and
                entry.get("Path") == folder and entry.get("Icon") == "sky-gallery" and
                entry.get("Type") == "Application" and entry.get("Name") == "Sky Gallery",
                "the menu entry starts the installed launcher in the game folder, with the icon",
                f"{entry}")
    check_entry_is_valid(checks, entry_path, "the installed menu entry")

    newcomer.play_from(folder, os.path.join(out_dir, "captures"), checks, "the installed game")

    # The menu entry's command, started from another folder, as a desktop
    # would without Path: the launcher finds the game's folder itself and
    # plays in the player's own folder (here in a HOME of the test's).
    home = os.path.join(out_dir, "home")
    os.makedirs(home)
    with GameCopy(folder, os.path.join(out_dir, "launched")) as game:
        result = game.run("1 mouse 320 240\n20 down Esc\n", capture=(1,), cwd="/",
                          command=["env", "-u", "XDG_DATA_HOME", f"HOME={home}", *command])
        if checks.that(1 in result.captures, "bin/sky-gallery started elsewhere shows the first frame",
                       f"{result.stderr[:300]!r}"):
            newcomer.check_first_frame(checks, result.capture(1), F.Sky(os.path.join(folder, "data")))
        own = os.path.join(home, ".local/share/sky-gallery")
        checks.that(result.exit_code == 0 and result.stderr_lines() == [
                        f"sky-gallery: made your own game folder {own}: your settings are its "
                        "setup.ini, a copy of the shipped ones"],
                    "the game started by the launcher ends at Esc with exit code 0, after one "
                    "line naming the player's own folder", f"{result.exit_code} {result.stderr[:300]!r}")

    packages = os.path.join(out_dir, "package")
    archive_name = installing.pack(checks, cpack, build_dir, packages, ["-G", "TGZ"], ".tar.gz",
                                   "archive", "one archive")
    if archive_name is None:
        return
    unpacked = os.path.join(out_dir, "unpacked")
    with tarfile.open(os.path.join(packages, archive_name)) as archive:
        members = [m for m in archive.getmembers() if m.isfile()]
        executable = {m.name.split("/", 1)[1] for m in members if m.mode & 0o111}
        safe = {"filter": "tar"} if hasattr(tarfile, "tar_filter") else {}
        archive.extractall(unpacked, **safe)
    top, _ = installing.check_one_top_folder(
        checks, [m.name for m in members], expected,
        f"the archive {archive_name} holds the installed tree in one top folder")
    checks.that({os.path.join(GAME, "Launcher.exe"), LAUNCHER} <= executable,
                "Launcher.exe and the launcher stay executable in the archive")
    if top is not None:
        packed = os.path.join(unpacked, top)
        check_stripped(checks, os.path.join(packed, GAME), game_dir)
        newcomer.play_from(os.path.join(packed, GAME), os.path.join(out_dir, "unpacked-captures"),
                           checks, "the game unpacked from the archive")
        packed_entry = os.path.join(packed, ENTRY)
        with open(packed_entry, encoding="utf-8") as f:
            entry = desktop_entry(f.read())
        checks.that(entry.get("Exec") == "sky-gallery" and "Path" not in entry and
                    entry.get("Icon") == "sky-gallery",
                    "the archive's menu entry names the launcher on the PATH and no absolute path",
                    f"{entry}")
        check_entry_is_valid(checks, packed_entry, "the archive's menu entry")
