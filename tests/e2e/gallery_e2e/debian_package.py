"""The Debian package: cpack's DEB generator makes
sky-gallery_<version>-<revision>_<arch>.deb, which holds the game under /usr
(the command in /usr/games, the game folder /usr/lib/sky-gallery, the menu
entry and icons, the copyright, changelog and manual page), owned by root
with Debian's modes, its control fields naming the libraries the programs
need and the sound font, no maintainer scripts; unpacked, its command plays
the game from another folder; and lintian finds no error in it, and no
warning but those LINTIAN_WARNINGS_EXPLAINED explains."""

import gzip
import io
import os
import re
import shutil
import subprocess
import tarfile
import tempfile

from . import frames as F
from . import installing
from . import newcomer
from .game import GameCopy
from .installed import check_entry_is_valid, check_stripped, desktop_entry
from .installing import listing, missing_and_extra

GAME = "usr/lib/sky-gallery"
COMMAND = "usr/games/sky-gallery"
ENTRY = "usr/share/applications/sky-gallery.desktop"
DOC = "usr/share/doc/sky-gallery"
MAN_PAGE = "usr/share/man/man6/sky-gallery.6.gz"

# Every file of the package but the data and the icons, and its mode.
FILES = {
    COMMAND: 0o755,
    f"{GAME}/Launcher.exe": 0o755,
    f"{GAME}/Velmorine.dll": 0o644,
    f"{GAME}/setup.ini": 0o644,
    f"{GAME}/icon.bmp": 0o644,
    ENTRY: 0o644,
    f"{DOC}/copyright": 0o644,
    f"{DOC}/changelog.Debian.gz": 0o644,
    MAN_PAGE: 0o644,
}

# The libraries the programs are linked with, as the packages that hold
# them, and the sound font the music plays with.
DEPENDS = ["fluid-soundfont-gm", "libc6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0",
           "libfluidsynth3", "libx11-6", "libstdc++6"]

# The warnings lintian may give, and why each stays (the README says the same).
LINTIAN_WARNINGS_EXPLAINED = {
    "initial-upload-closes-no-bugs":
        "the package is not uploaded to Debian's archive, so no request for it there is closed",
}


def control_fields(text):
    """The fields of a control file (continuation lines joined to their field)."""
    fields, name = {}, None
    for line in text.splitlines():
        if line[:1] in (" ", "\t") and name:
            fields[name] += "\n" + line[1:]
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def dependency_names(depends):
    return {re.sub(r"\(.*\)|:any", "", alternative).strip()
            for entry in depends.split(",") for alternative in entry.split("|")}


def check_compressed_for_debian(checks, data, name):
    """gzip -9n: no file name and no time in the header, maximum compression."""
    flags, mtime, extra = data[3], int.from_bytes(data[4:8], "little"), data[8]
    checks.that(data[:2] == b"\x1f\x8b" and not flags & 0x08 and mtime == 0 and extra == 2,
                f"{name} is compressed with gzip -9n (no name or time kept)",
                f"flags {flags:#x}, time {mtime}, extra flags {extra}")
    return gzip.decompress(data).decode("utf-8")


def check_contents(checks, deb, build_dir):
    listing_tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True)
    with tarfile.open(fileobj=io.BytesIO(listing_tar.stdout)) as tar:
        members = {os.path.normpath(m.name): m for m in tar.getmembers() if m.name not in (".", "./")}
        texts = {name: tar.extractfile(members[name]).read()
                 for name in (f"{DOC}/changelog.Debian.gz", f"{DOC}/copyright", MAN_PAGE)
                 if name in members}
    files = {name: m for name, m in members.items() if m.isfile()}
    data = {os.path.join(GAME, "data", name): 0o644
            for name in listing(os.path.join(build_dir, "game", "data"))}
    icons = {os.path.join("usr/share/icons/hicolor", name): 0o644
             for name in listing(os.path.join(build_dir, "icons", "hicolor"))}
    wanted = {**FILES, **data, **icons}
    checks.that(set(files) == set(wanted),
                "the package holds the command in /usr/games, the game folder in /usr/lib/sky-gallery, "
                "the menu entry, the icons, the copyright, the changelog and the manual page",
                missing_and_extra(set(wanted), set(files)))
    wrong_modes = {name: oct(m.mode) for name, m in files.items()
                   if name in wanted and m.mode != wanted[name]}
    checks.that(not wrong_modes, "the programs and the command are 0755, every other file 0644",
                f"{wrong_modes}")
    others = sorted(name for name, m in members.items() if not m.isfile() and not m.isdir())
    checks.that(not others, "the package holds files and folders only", f"{others}")
    wrong_folders = sorted(name for name, m in members.items() if m.isdir() and m.mode != 0o755)
    checks.that(not wrong_folders, "every folder is 0755", f"{wrong_folders}")
    not_root = sorted(name for name, m in members.items() if (m.uid, m.gid) != (0, 0))
    checks.that(not not_root, "root owns every file and folder", f"{not_root[:5]}")

    version = None
    if f"{DOC}/changelog.Debian.gz" in texts:
        changelog = check_compressed_for_debian(checks, texts[f"{DOC}/changelog.Debian.gz"],
                                                "the changelog")
        match = re.match(r"sky-gallery \(([^)]+)\) \w+; urgency=\w+\n", changelog)
        version = match.group(1) if match else None
    if MAN_PAGE in texts:
        page = check_compressed_for_debian(checks, texts[MAN_PAGE], "the manual page")
        checks.that(page.startswith(".TH SKY-GALLERY 6 ") and "@" not in page,
                    "the manual page is sky-gallery(6), its place-holders filled in", page[:80])
    if f"{DOC}/copyright" in texts:
        copyright_text = texts[f"{DOC}/copyright"].decode("utf-8")
        checks.that(copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
            and "\nFiles: *\n" in copyright_text,
            "the copyright file is in the machine-readable format")
    return version


def check_control(checks, deb, changelog_version, version, architecture):
    info = subprocess.run(["dpkg-deb", "-f", deb], capture_output=True, text=True, check=True)
    fields = control_fields(info.stdout)
    description = fields.get("Description", "")
    expected = [
        ("Package", lambda v: v == "sky-gallery", "sky-gallery"),
        ("Version", lambda v: v.startswith(version + "-") and v == changelog_version,
         f"{version}-<revision>, the changelog's newest entry ({changelog_version})"),
        ("Architecture", lambda v: v == architecture, architecture),
        ("Section", lambda v: v == "games", "games"),
        ("Priority", lambda v: v == "optional", "optional"),
        ("Maintainer", lambda v: re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", v), "a name and an address"),
        ("Description", lambda v: "\n" in v and not re.match(r"(a|an|the) ", v, re.I),
         "a synopsis without an article and a long description"),
        ("Depends", lambda v: set(DEPENDS) <= dependency_names(v),
         "the programs' libraries and the sound font: " + ", ".join(DEPENDS)),
    ]
    for name, good, what in expected:
        checks.that(bool(good(fields.get(name, ""))), f"control field {name}: {what}",
                    repr(fields.get(name)))
    checks.that(description.split("\n", 1)[0] == "shooting gallery under an evening sky",
                "the synopsis is the game's", description[:60])
    control = subprocess.run(["dpkg-deb", "--ctrl-tarfile", deb], capture_output=True, check=True)
    with tarfile.open(fileobj=io.BytesIO(control.stdout)) as tar:
        names = {os.path.normpath(m.name) for m in tar.getmembers() if m.isfile()}
    checks.that(names == {"control", "md5sums"},
                "no maintainer scripts: nothing runs at install or removal", f"{sorted(names)}")


def check_lintian(checks, deb):
    lintian = shutil.which("lintian")
    if lintian is None:
        print("SKIP: lintian is not installed (tools/install-deps.sh test installs it)")
        return
    result = subprocess.run([lintian, "--fail-on", "none", deb], capture_output=True, text=True)
    tags = re.findall(r"^([EW]): sky-gallery(?: \w+)?: (\S+)", result.stdout, re.M)
    errors = sorted({tag for kind, tag in tags if kind == "E"})
    unexplained = sorted({tag for kind, tag in tags if kind == "W"} - set(LINTIAN_WARNINGS_EXPLAINED))
    checks.that(result.returncode == 0 and not errors, "lintian finds no error in the package",
                f"{errors} {result.stderr.strip()[-200:]}")
    checks.that(not unexplained, "lintian gives no warning but those explained", f"{unexplained}")
    print(result.stdout.strip())


def check_unpacked(checks, deb, build_dir, out_dir):
    """Unpacked, the programs carry no debug information, the menu entry
    names the command, and /usr/games/sky-gallery started from / plays the
    game of /usr/lib/sky-gallery."""
    root = os.path.join(out_dir, "root")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    check_stripped(checks, os.path.join(root, GAME), os.path.join(build_dir, "game"))
    with open(os.path.join(root, ENTRY), encoding="utf-8") as f:
        entry = desktop_entry(f.read())
    checks.that(entry.get("Exec") == "sky-gallery" and entry.get("TryExec") == "sky-gallery" and
                "Path" not in entry and entry.get("Icon") == "sky-gallery",
                "the menu entry names the command sky-gallery on the PATH and no folder", f"{entry}")
    check_entry_is_valid(checks, os.path.join(root, ENTRY), "the package's menu entry")
    home = tempfile.mkdtemp(prefix="gallery-deb-home-")
    try:
        with GameCopy(os.path.join(root, GAME), os.path.join(out_dir, "captures")) as game:
            result = game.run("1 mouse 320 240\n20 down Esc\n", capture=(1,), cwd="/",
                              command=["env", "-u", "XDG_DATA_HOME", f"HOME={home}",
                                       os.path.join(root, COMMAND)])
            if checks.that(1 in result.captures,
                           "/usr/games/sky-gallery started from / shows the first frame",
                           f"{result.stderr[:300]!r}"):
                newcomer.check_first_frame(checks, result.capture(1),
                                           F.Sky(os.path.join(root, GAME, "data")))
            own = os.path.join(home, ".local/share/sky-gallery")
            checks.that(result.exit_code == 0 and result.stderr_lines() == [
                            f"sky-gallery: made your own game folder {own}: your settings are its "
                            "setup.ini, a copy of the shipped ones"] and
                        os.path.realpath(os.path.join(own, "data")) ==
                        os.path.realpath(os.path.join(root, GAME, "data")),
                        "the game the command started ends at Esc with exit code 0, after the one "
                        "line naming the player's own folder, which links to the package's game",
                        f"{result.exit_code} {result.stderr[:300]!r}")
    finally:
        shutil.rmtree(home, ignore_errors=True)


def run(build_dir, out_dir, checks, cpack="cpack"):
    shutil.rmtree(out_dir, ignore_errors=True)
    architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                                  check=True).stdout.strip()
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(\S+)$", f.read(), re.M).group(1)
    packages = os.path.join(out_dir, "package")
    name = installing.pack(checks, cpack, build_dir, packages, ["-G", "DEB"], ".deb",
                           "Debian package", f"one package named sky-gallery_{version}-<revision>_"
                           f"{architecture}.deb", named=f"_{architecture}.deb")
    if name is None:
        return
    checks.that(re.fullmatch(rf"sky-gallery_{re.escape(version)}-\d+_{architecture}\.deb", name),
                "the package's file is named sky-gallery_<version>-<revision>_<arch>.deb", name)
    deb = os.path.join(packages, name)
    changelog_version = check_contents(checks, deb, build_dir)
    check_control(checks, deb, changelog_version, version, architecture)
    check_unpacked(checks, deb, build_dir, out_dir)
    check_lintian(checks, deb)
