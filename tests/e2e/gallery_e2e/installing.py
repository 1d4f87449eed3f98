"""What the sessions of the installed game share, on Linux and on Windows:
the files below a folder, `cmake --install` into a fresh prefix that must
then hold exactly the files wanted, `cpack` making the one archive, and the
archive's tree in one top folder."""

import os
import shutil
import subprocess


def listing(folder):
    """The paths of every file below folder, relative to it."""
    found = set()
    for root, _, files in os.walk(folder):
        for name in files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def missing_and_extra(wanted, found):
    return f"missing {sorted(wanted - found)}, extra {sorted(found - wanted)}"


def install(checks, cmake, build_dir, out_dir, prefix_name, expected, what):
    """Empties out_dir and installs the build into the prefix prefix_name
    in it, and checks that the prefix holds exactly the files expected
    (what says which those are): the prefix, or None when the install
    fails."""
    shutil.rmtree(out_dir, ignore_errors=True)
    prefix = os.path.join(out_dir, prefix_name)
    installing = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                                capture_output=True, text=True)
    if not checks.that(installing.returncode == 0, "cmake --install succeeds",
                       installing.stderr.strip()[-300:]):
        return None
    installed = listing(prefix)
    checks.that(installed == expected, what, missing_and_extra(expected, installed))
    return prefix


def pack(checks, cpack, build_dir, packages, options, ending, kind, what, named=""):
    """Runs cpack with options in the build folder, into packages: the name
    of the one archive (a file whose name ends in ending; its name must end
    in named too, and what says which it must be), or None after saying why
    there is none."""
    packing = subprocess.run([cpack, *options, "-B", packages], cwd=build_dir,
                             capture_output=True, text=True)
    if not checks.that(packing.returncode == 0, f"cpack makes the {kind}",
                       packing.stderr.strip()[-300:]):
        return None
    archives = [name for name in os.listdir(packages) if name.endswith(ending)]
    if not checks.that(len(archives) == 1 and archives[0].endswith(named), what, f"{archives}"):
        return None
    return archives[0]


def check_one_top_folder(checks, names, expected, what):
    """The archive's file names hold the files expected in one top folder:
    (that folder's name, the files under it), the name None when the
    archive has another number of top folders."""
    top = {name.split("/", 1)[0] for name in names}
    inside = {name.split("/", 1)[1] for name in names if "/" in name}
    checks.that(len(top) == 1 and inside == expected, what,
                f"top {sorted(top)}, {missing_and_extra(expected, inside)}")
    return (top.pop() if len(top) == 1 else None), inside
