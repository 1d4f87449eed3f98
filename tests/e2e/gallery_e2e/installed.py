"""The installed game: `cmake --install` lays out the ready-to-run folder
(the same files as the build's game folder), the game plays from there, and
the CPack archive holds that folder. For the Windows build (run under
GALLERY_E2E_RUNNER) the archive is the zip, its programs stripped, and the
game plays from the zip unpacked into an empty folder."""

import os
import shutil
import subprocess
import tarfile
import zipfile

from . import frames as F
from . import newcomer
from .game import RUNNER, GameCopy


def listing(folder):
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def run(build_dir, out_dir, checks, cmake="cmake", cpack="cpack"):
    game_dir = os.path.join(build_dir, "game")
    expected = listing(game_dir)
    shutil.rmtree(out_dir, ignore_errors=True)
    prefix = os.path.join(out_dir, "prefix")
    installing = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                                capture_output=True, text=True)
    if not checks.that(installing.returncode == 0, "cmake --install succeeds",
                       installing.stderr.strip()[-300:]):
        return
    installed = listing(prefix)
    checks.that(installed == expected, "the installed folder holds exactly the game folder's files",
                f"missing {sorted(expected - installed)}, extra {sorted(installed - expected)}")
    checks.that({"Launcher.exe", "Velmorine.dll", "setup.ini", "data/font.dft"} <= installed,
                "Launcher.exe, Velmorine.dll, setup.ini and data/ side by side")
    if not RUNNER:
        checks.that(os.access(os.path.join(prefix, "Launcher.exe"), os.X_OK),
                    "the installed Launcher.exe may be run")
    play_from(prefix, os.path.join(out_dir, "captures"), checks, "the installed game")
    if RUNNER:
        check_zip(build_dir, out_dir, checks, expected, cpack)
        return

    packages = os.path.join(out_dir, "package")
    packing = subprocess.run([cpack, "-G", "TGZ", "-B", packages], cwd=build_dir,
                             capture_output=True, text=True)
    if not checks.that(packing.returncode == 0, "cpack makes the archive",
                       packing.stderr.strip()[-300:]):
        return
    archives = [n for n in os.listdir(packages) if n.endswith(".tar.gz")]
    if not checks.that(len(archives) == 1, "one archive", f"{archives}"):
        return
    with tarfile.open(os.path.join(packages, archives[0])) as archive:
        members = [m for m in archive.getmembers() if m.isfile()]
        top = {m.name.split("/", 1)[0] for m in members}
        inside = {m.name.split("/", 1)[1] for m in members if "/" in m.name}
        launcher = [m for m in members if m.name.endswith("/Launcher.exe")]
    checks.that(len(top) == 1 and inside == expected,
                f"the archive {archives[0]} holds the game folder in one top folder",
                f"top {sorted(top)}, missing {sorted(expected - inside)}")
    checks.that(launcher and launcher[0].mode & 0o111, "Launcher.exe stays executable in the archive")


def play_from(folder, captures, checks, what):
    with GameCopy(folder, captures) as game:
        result = game.run("1 mouse 320 240\n20 down Esc\n", capture=(1,))
        if checks.that(1 in result.captures, f"{what} shows its first frame"):
            newcomer.check_first_frame(checks, result.capture(1), F.Sky(game.path("data")))
        checks.that(result.exit_code == 0 and result.stderr == "",
                    f"{what} ends at Esc with exit code 0 and nothing on standard error",
                    f"{result.exit_code} {result.stderr[:300]!r}")


def check_zip(build_dir, out_dir, checks, expected, cpack):
    """The Windows archive: one zip named ...-win64.zip holding the game
    folder in one top folder, the programs without debugging sections, and
    the game played from it unpacked into an empty folder."""
    packages = os.path.join(out_dir, "package")
    packing = subprocess.run([cpack, "-B", packages], cwd=build_dir, capture_output=True,
                             text=True)
    if not checks.that(packing.returncode == 0, "cpack makes the zip",
                       packing.stderr.strip()[-300:]):
        return
    archives = [n for n in os.listdir(packages) if n.endswith(".zip")]
    if not checks.that(len(archives) == 1 and archives[0].endswith("-win64.zip"),
                       "one archive, SkyGallery-<version>-win64.zip", f"{archives}"):
        return
    unpacked = os.path.join(out_dir, "unpacked")
    os.makedirs(unpacked)
    with zipfile.ZipFile(os.path.join(packages, archives[0])) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        archive.extractall(unpacked)
    top = {n.split("/", 1)[0] for n in names}
    inside = {n.split("/", 1)[1] for n in names if "/" in n}
    if not checks.that(len(top) == 1 and inside == expected,
                       f"the zip {archives[0]} holds the game folder in one top folder",
                       f"top {sorted(top)}, missing {sorted(expected - inside)}, "
                       f"extra {sorted(inside - expected)}"):
        return
    folder = os.path.join(unpacked, top.pop())
    for program in ("Launcher.exe", "Velmorine.dll"):
        with open(os.path.join(folder, program), "rb") as f:
            data = f.read()
        built = os.path.getsize(os.path.join(build_dir, "game", program))
        checks.that(b".debug_info" not in data and len(data) < built,
                    f"{program} in the zip is stripped", f"{len(data)} bytes, built {built}")
    play_from(folder, os.path.join(out_dir, "unpacked-captures"), checks,
              "the game unpacked from the zip")
