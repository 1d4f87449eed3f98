"""The failure paths as a user meets them: the engine library missing,
damaged in several ways, or the game run under another name. Each ends with
one clear line on standard error and exit code 0."""

import os
import shutil

from .game import ENGINE, PROGRAM, GameCopy

NOT_FOUND = 'Velmorine header: Velmorine DLL ("Velmorine.dll") not found!'
UNLOADABLE = "Velmorine header: Couldn't load Velmorine DLL for unknown reason!"
CORRUPTED = "Velmorine header: Corrupted Velmorine DLL!"
NO_OWN_NAME = 'Velmorine header: Couldn\'t find process "Launcher.exe"!'


def remove(path):
    os.remove(path)


def write_garbage(path):
    with open(path, "wb") as f:
        f.write(bytes((i * 37 + 11) % 256 for i in range(8192)))


def make_empty(path):
    open(path, "wb").close()


def truncate(path):
    with open(path, "rb") as f:
        head = f.read(4096)
    with open(path, "wb") as f:
        f.write(head)


def hide_version_entry(path):
    """A library that loads but whose version entry has another name."""
    with open(path, "rb") as f:
        data = f.read()
    if b"DLL_ver\0" not in data:
        raise AssertionError("the engine library holds no DLL_ver name to hide")
    with open(path, "wb") as f:
        f.write(data.replace(b"DLL_ver\0", b"DLL_vex\0"))


CASES = [
    ("no Velmorine.dll", remove, NOT_FOUND),
    ("an empty Velmorine.dll", make_empty, UNLOADABLE),
    ("a Velmorine.dll of garbage bytes", write_garbage, UNLOADABLE),
    ("a Velmorine.dll without its version entry", hide_version_entry, CORRUPTED),
]
# A library whose headers are whole but whose segments end early (a copy cut
# short) is mapped by the system loader, which then faults on the missing
# pages: kept apart until the loader checks the segments first.
CUT_SHORT = [("a Velmorine.dll cut short", truncate, UNLOADABLE)]


def run_damaged(game_dir, out_dir, checks, cases):
    for what, damage, message in cases:
        with GameCopy(game_dir, os.path.join(out_dir, "damaged")) as game:
            damage(game.path(ENGINE))
            result = game.run("1 down Esc\n", capture=(1,), quit_after=60)
            checks.that(result.stderr_lines() == [message] and result.exit_code == 0,
                        f"{what}: one line on standard error and exit code 0",
                        f"{result.exit_code} {result.stderr.strip()!r}")
            checks.that(not result.captures and not result.stats,
                        f"{what}: no engine run (no frame, no statistics)")


def run_cut_short(game_dir, out_dir, checks):
    run_damaged(game_dir, out_dir, checks, CUT_SHORT)


def run(game_dir, out_dir, checks):
    run_damaged(game_dir, out_dir, checks, CASES)

    # Under another name the program does not end itself at the end of the
    # engine run: it looks for "Launcher.exe", finds none, says so once and
    # ends by itself.
    with GameCopy(game_dir, os.path.join(out_dir, "renamed"), program_name="SkyGallery-e2e") as game:
        result = game.run("1 mouse 320 240\n30 down Esc\n", capture=(10,), quit_after=200)
        checks.that(result.stderr_lines() == [NO_OWN_NAME] and result.exit_code == 0,
                    "under another name: one line on standard error and exit code 0",
                    f"{result.exit_code} {result.stderr.strip()!r}")
        checks.that(sorted(result.captures) == [10] and result.stats.get("frames") == 30,
                    "under another name the game itself runs as usual until Esc", f"{result.stats}")

    # A stranger that merely carries the game's name (a copy of the shell,
    # without the engine), started before the game and so listed before it:
    # the game ends itself as usual, and the stranger lives on to save its
    # work.
    with GameCopy(game_dir, os.path.join(out_dir, "stranger")) as game:
        os.mkdir(game.path("stranger"))
        shutil.copy2("/bin/sh", game.path(os.path.join("stranger", PROGRAM)))
        script = (
            "stranger/Launcher.exe -c 'touch stranger/ready;"
            " until [ -e stranger/finish ]; do sleep 0.05; done; echo saved > stranger/work' &\n"
            "s=$!\n"
            "until [ -e stranger/ready ]; do sleep 0.05; done\n"
            "./Launcher.exe\n"
            "g=$?\n"
            "touch stranger/finish\n"
            "wait $s\n"
            "echo \"game=$g stranger=$?\" > outcome\n")
        result = game.run("1 mouse 320 240\n30 down Esc\n", quit_after=200,
                          command=["/bin/sh", "-c", script])
        outcome = ""
        if os.path.exists(game.path("outcome")):
            with open(game.path("outcome")) as f:
                outcome = f.read().strip()
        saved = os.path.exists(game.path("stranger/work"))
        checks.that(outcome == "game=0 stranger=0" and saved and not result.stderr_lines(),
                    "a stranger named Launcher.exe outlives the game's end with its work saved",
                    f"{outcome!r}, work saved: {saved}, {result.stderr.strip()!r}")
