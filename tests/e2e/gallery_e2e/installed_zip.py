"""The installed Windows game (run under GALLERY_E2E_RUNNER): `cmake
--install` lays out the game folder itself in the prefix, the game plays from
there, and the archive is one zip, SkyGallery-<version>-win64.zip, holding
that folder with its programs stripped; the game plays from the zip unpacked
into an empty folder."""

import os
import shutil
import subprocess
import zipfile

from . import newcomer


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
    newcomer.play_from(prefix, os.path.join(out_dir, "captures"), checks, "the installed game")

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
        built = os.path.getsize(os.path.join(game_dir, program))
        checks.that(b".debug_info" not in data and len(data) < built,
                    f"{program} in the zip is stripped", f"{len(data)} bytes, built {built}")
    newcomer.play_from(folder, os.path.join(out_dir, "unpacked-captures"), checks,
              "the game unpacked from the zip")
