"""Each player's own folder: the installed launcher bin/sky-gallery makes,
once, $XDG_DATA_HOME/sky-gallery (~/.local/share/sky-gallery by default)
with the player's own copy of the shipped setup.ini and links to the
installed programs and data/, and plays there. Two players keep their own
settings; installing a newer version over the old one, and then elsewhere,
keeps each player's file and brings the new data; a damaged folder is
mended with one line and nothing of the player's lost; where no folder can
be made the game plays with the shipped settings after one line that says
why.

What a run shows of its settings is the scrolling speed (`speed`, pixels a
frame): the view offset after the right arrow is held for a number of
frames."""

import contextlib
import os
import shutil
import subprocess
import tempfile

from . import frames as F
from .game import GameCopy, settings_text

GAME = "lib/sky-gallery"
LAUNCHER = "bin/sky-gallery"
LINKS = ("Launcher.exe", "Velmorine.dll", "data")
SHIPPED_SPEED = 2  # the build's setup.ini
OLD_SPEED = 3      # the setup.ini of the older version installed first
OWN_SPEED = 5      # what a player writes in their own file
SCROLL_FRAMES = 20
SCRIPT = f"1 mouse 320 240\n5 down Right\n{5 + SCROLL_FRAMES} up Right\n30 down Esc\n"
SHOWN = 5 + SCROLL_FRAMES
# A sound the older version lacks: the game names it on standard error.
OLD_VERSION_LACKS = "data/sound/reload.wav"
# The launcher's lines begin so; the game's own lines do not.
OURS = "sky-gallery: "


class LauncherRuns(GameCopy):
    """Runs of an installed launcher: a scratch folder for the input script,
    the statistics and the captures, and no copy of the game."""

    def __init__(self, captures_dir):
        super().__init__(None, captures_dir, runner=[])
        self.skies = {}

    def __enter__(self):
        self.top = self.dir = tempfile.mkdtemp(prefix="gallery-e2e-")
        return self

    def start(self, launcher, env, read_only=None, wait=True):
        """Starts the launcher with HOME and XDG_DATA_HOME as env gives them
        (a value of None leaves the variable unset), the folder read_only
        mounted read-only for the run: the Run (the process with
        wait=False)."""
        shutil.rmtree(self.captures_dir, ignore_errors=True)
        os.makedirs(self.captures_dir)
        command = ["env", "-u", "HOME", "-u", "XDG_DATA_HOME",
                   *[f"{key}={value}" for key, value in env.items()], launcher]
        if read_only:
            # The run's own mount namespace (unshare --mount-proc makes one):
            # a read-only HOME even for root, who may write through chmod.
            command = ["sh", "-c", 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" '
                       '&& shift && exec "$@"', "sh", read_only, *command]
        # Started in the scratch folder: not the game's, and where a relative
        # path would land if the launcher took one.
        return self.run(SCRIPT, capture=(SHOWN,), command=command, cwd=self.dir, wait=wait)

    def play(self, launcher, env, read_only=None):
        """start()s a run: the Run, with the speed the run showed in
        run.speed (None when it showed none)."""
        result = self.start(launcher, env, read_only)
        result.speed = None
        if SHOWN in result.captures:
            data = os.path.join(os.path.dirname(os.path.dirname(launcher)), GAME, "data")
            if data not in self.skies:
                self.skies[data] = F.Sky(data)
            sky = self.skies[data]
            offset, share = sky.best_offset(result.capture(SHOWN), (0, 245, 640, 150),
                                            range(1 - 6 * SCROLL_FRAMES, 2))
            if share < 0.15 and (1 - offset) % SCROLL_FRAMES == 0:
                result.speed = (1 - offset) // SCROLL_FRAMES
        return result


class Player:
    """A player of the machine: a HOME of their own, maybe XDG_DATA_HOME."""

    def __init__(self, top, name, data_home=None):
        """data_home: XDG_DATA_HOME, a folder in the HOME (or "", set but
        empty)."""
        self.name = name
        self.home = os.path.join(top, name)
        os.makedirs(self.home)
        self.env = {"HOME": self.home}
        data = os.path.join(self.home, ".local", "share")
        if data_home == "":
            self.env["XDG_DATA_HOME"] = ""
        elif data_home is not None:
            data = os.path.join(self.home, data_home)
            self.env["XDG_DATA_HOME"] = data
        self.folder = os.path.join(data, "sky-gallery")
        self.settings = os.path.join(self.folder, "setup.ini")

    def read_settings(self):
        with open(self.settings, "rb") as f:
            return f.read()

    def write_settings(self, overrides):
        """Edits the player's own setup.ini as the player would."""
        with open(self.settings, encoding="cp1251") as f:
            text = settings_text(f.read(), overrides)
        with open(self.settings, "w", encoding="cp1251") as f:
            f.write(text)


def our_lines(result):
    return [line for line in result.stderr_lines() if line.startswith(OURS)]


def check_folder(checks, player, installed, what):
    """The player's folder holds the links to the installed programs and
    data and a setup.ini the player may edit."""
    links = {name: os.readlink(os.path.join(player.folder, name))
             if os.path.islink(os.path.join(player.folder, name)) else None for name in LINKS}
    wanted = {name: os.path.join(installed, name) for name in LINKS}
    editable = os.path.isfile(player.settings) and os.access(player.settings, os.W_OK)
    checks.that(links == wanted and editable,
                f"{what}: links to the installed Launcher.exe, Velmorine.dll and data/ and a setup.ini "
                f"of the player's", "" if links == wanted else f"links {links}, wanted {wanted}")


def check_run(checks, result, speed, what, lines=(), game_lines=()):
    """The run played with the speed given, said exactly the lines of the
    launcher given (each holds all of its words) and the game's lines given,
    and ended at Esc with exit code 0."""
    ours = our_lines(result)
    game = [line for line in result.stderr_lines() if not line.startswith(OURS)]
    checks.that(result.speed == speed, f"{what}: plays with speed {speed}",
                "" if result.speed == speed else f"seen {result.speed}; {result.stderr[:300]!r}")
    checks.that(len(ours) == len(lines) and
                all(all(word in line for word in words) for line, words in zip(ours, lines)),
                f"{what}: " + (f"one line says {lines[0]}" if lines else "the launcher says nothing"),
                f"{ours}" if ours else "")
    checks.that(game == list(game_lines), f"{what}: the game says " +
                (", ".join(game_lines) if game_lines else "nothing"),
                "" if game == list(game_lines) else f"{game}")
    ended = result.exit_code == 0 and result.stats.get("frames") == 30
    checks.that(ended, f"{what}: the game ends at Esc with exit code 0",
                "" if ended else f"{result.exit_code} {result.stats}")


def install(checks, cmake, build_dir, prefix, what):
    installing = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                                capture_output=True, text=True)
    return checks.that(installing.returncode == 0, f"cmake --install {what}",
                       installing.stderr.strip()[-300:])


def make_older(folder):
    """Makes the installed game folder the older version: other shipped
    settings, one sound fewer."""
    path = os.path.join(folder, "setup.ini")
    with open(path, encoding="cp1251") as f:
        text = settings_text(f.read(), {"speed": OLD_SPEED})
    with open(path, "w", encoding="cp1251") as f:
        f.write(text)
    os.remove(os.path.join(folder, OLD_VERSION_LACKS))


def two_players(checks, runs, launcher, installed, top):
    """The first starts of two players, one by HOME alone and one with
    XDG_DATA_HOME, and each plays with their own settings."""
    alice = Player(top, "alice home")
    bob = Player(top, "боб", data_home="мои данные")
    lacks = f'Velmorine: cannot load sound "{OLD_VERSION_LACKS}": missing'
    for player in (alice, bob):
        result = runs.play(launcher, player.env)
        check_run(checks, result, OLD_SPEED, f"{player.name}'s first start",
                  [("made your own game folder", player.folder, "setup.ini")], [lacks])
        check_folder(checks, player, installed, f"{player.name}'s first start")
        with open(os.path.join(installed, "setup.ini"), "rb") as f:
            checks.that(player.read_settings() == f.read(),
                        f"{player.name}'s setup.ini is a copy of the shipped one")
    checks.that(not os.path.exists(os.path.join(bob.home, ".local")),
                "with XDG_DATA_HOME the folder is made there and nothing under ~/.local")

    alice.write_settings({"speed": OWN_SPEED})
    check_run(checks, runs.play(launcher, alice.env), OWN_SPEED,
              "alice's next start, after she set her speed", game_lines=[lacks])
    check_run(checks, runs.play(launcher, bob.env), OLD_SPEED,
              "bob's next start, his settings as shipped", game_lines=[lacks])
    return alice, bob


def upgrade(checks, runs, cmake, build_dir, prefix, top, alice, bob):
    """The newer version installed over the old one: each player's file
    stays, the new data plays at once, a new player gets the new settings."""
    kept = {player: player.read_settings() for player in (alice, bob)}
    installed = os.path.join(prefix, GAME)
    if not install(checks, cmake, build_dir, prefix, "of the newer version over the older one"):
        return False
    checks.that(os.path.exists(os.path.join(installed, OLD_VERSION_LACKS)),
                "the newer version brings the sound the older one lacked")
    launcher = os.path.join(prefix, LAUNCHER)
    for player, speed in ((alice, OWN_SPEED), (bob, OLD_SPEED)):
        check_run(checks, runs.play(launcher, player.env), speed,
                  f"{player.name} after the upgrade: own file kept, the new data played")
        checks.that(player.read_settings() == kept[player],
                    f"{player.name}'s setup.ini is as it was before the upgrade")
    carol = Player(top, "carol", data_home="")  # empty: as if unset
    check_run(checks, runs.play(launcher, carol.env), SHIPPED_SPEED,
              "a new player after the upgrade gets the newer shipped settings",
              [("made your own game folder", carol.folder)])
    return True


def moved_install(checks, runs, cmake, build_dir, old_prefix, new_prefix, alice):
    """The game installed elsewhere and the old copy removed: the player's
    links lead to the new place, with one line, and their file stays."""
    kept = alice.read_settings()
    if not install(checks, cmake, build_dir, new_prefix, "into another prefix"):
        return False
    shutil.rmtree(old_prefix)
    installed = os.path.join(new_prefix, GAME)
    result = runs.play(os.path.join(new_prefix, LAUNCHER), alice.env)
    check_run(checks, result, OWN_SPEED, "alice after the install moved",
              [("mended your game folder", alice.folder, "Launcher.exe pointed at",
                os.path.join(old_prefix, GAME, "Launcher.exe"), "which is gone")])
    check_folder(checks, alice, installed, "alice after the install moved")
    checks.that(alice.read_settings() == kept, "alice's setup.ini is kept when the install moved")
    return True


def moved_aside(path):
    """The one name beside path that begins as a moved-aside copy of it."""
    parent, name = os.path.split(path)
    found = [n for n in os.listdir(parent) if n.startswith(name + ".moved-")]
    return os.path.join(parent, found[0]) if len(found) == 1 else None


def read_tree(path):
    """What a file, link or folder holds, to compare before and after."""
    if os.path.islink(path):
        return ("link", os.readlink(path))
    if os.path.isdir(path):
        return ("folder", {n: read_tree(os.path.join(path, n)) for n in sorted(os.listdir(path))})
    with open(path, "rb") as f:
        return ("file", f.read())


# Damages of a player's folder whose setup.ini sets speed 5: what is done to
# it (the damage may return a path outside the folder that must stay as it
# is), the words of the one line, what was in the way and must be found moved
# aside after (its path relative to the folder), and the speed played after
# the mending.
def damage_dangling(folder, home):
    os.remove(os.path.join(folder, "Velmorine.dll"))
    os.symlink(os.path.join(home, "gone", "Velmorine.dll"), os.path.join(folder, "Velmorine.dll"))


def damage_link_elsewhere(folder, home):
    """data/ leads to another copy of the game's data, still there."""
    other = os.path.join(home, "old copy", "data")
    os.makedirs(other)
    with open(os.path.join(other, "sky3.bmp"), "w") as f:
        f.write("another copy's\n")
    os.remove(os.path.join(folder, "data"))
    os.symlink(other, os.path.join(folder, "data"))
    return other


def damage_player_data(folder, home):
    os.remove(os.path.join(folder, "data"))
    os.mkdir(os.path.join(folder, "data"))
    with open(os.path.join(folder, "data", "my level.txt"), "w") as f:
        f.write("the player's own\n")


def damage_settings_folder(folder, home):
    os.remove(os.path.join(folder, "setup.ini"))
    os.mkdir(os.path.join(folder, "setup.ini"))
    with open(os.path.join(folder, "setup.ini", "note.txt"), "w") as f:
        f.write("kept\n")


def damage_folder_file(folder, home):
    shutil.rmtree(folder)
    with open(folder, "w") as f:
        f.write("a file where the folder belongs\n")


DAMAGES = [
    ("Launcher.exe missing", lambda folder, home: os.remove(os.path.join(folder, "Launcher.exe")),
     ("Launcher.exe was missing",), None, OWN_SPEED),
    ("Velmorine.dll dangling", damage_dangling,
     ("Velmorine.dll pointed at", "which is gone"), None, OWN_SPEED),
    ("data/ leading to another copy", damage_link_elsewhere,
     ("data pointed at", "old copy/data"), None, OWN_SPEED),
    ("a folder of the player's where data/ belongs", damage_player_data,
     ("the data that stood there was moved aside to",), "data", OWN_SPEED),
    ("setup.ini missing", lambda folder, home: os.remove(os.path.join(folder, "setup.ini")),
     ("setup.ini was missing", "a copy of the shipped one"), None, SHIPPED_SPEED),
    ("a folder where setup.ini belongs", damage_settings_folder,
     ("setup.ini was no file and was moved aside to", "a copy of the shipped one"), "setup.ini",
     SHIPPED_SPEED),
    ("a file where the folder belongs", damage_folder_file,
     ("what stood in its place was moved aside to", "made anew"), "", SHIPPED_SPEED),
]


def damaged_folders(checks, runs, launcher, installed, top, healthy):
    for number, (what, damage, words, in_the_way, speed) in enumerate(DAMAGES):
        player = Player(top, f"damaged {number}")
        shutil.copytree(healthy.folder, player.folder, symlinks=True)
        player.write_settings({"speed": OWN_SPEED})
        kept = player.read_settings() if speed == OWN_SPEED else None
        untouched = damage(player.folder, player.home)
        untouched_before = read_tree(untouched) if untouched else None
        way = None if in_the_way is None else os.path.join(player.folder, in_the_way).rstrip("/")
        before = read_tree(way) if way else None
        result = runs.play(launcher, player.env)
        check_run(checks, result, speed, f"{what}: mended",
                  [("mended your game folder", player.folder, *words)])
        check_folder(checks, player, installed, f"{what}: mended")
        if kept is not None:
            checks.that(player.read_settings() == kept, f"{what}: the player's setup.ini is kept")
        if untouched:
            checks.that(read_tree(untouched) == untouched_before,
                        f"{what}: what the link led to stays as it was")
        if way:
            aside = moved_aside(way)
            line = (our_lines(result) or [""])[0]
            checks.that(aside is not None and read_tree(aside) == before and
                        f"moved aside to {aside}" in line,
                        f"{what}: what stood in the way is moved aside whole, where the line says",
                        f"{aside} {line!r}")


def odd_but_sound(checks, runs, launcher, installed, top, healthy):
    """What looks odd but is no damage is played as it is, without a line:
    a setup.ini that is a link to the player's own file elsewhere, a whole
    folder in a HOME that has become read-only, and a player's folder that
    is the installed one."""
    player = Player(top, "dotfiles")
    shutil.copytree(healthy.folder, player.folder, symlinks=True)
    own = os.path.join(player.home, "dotfiles", "sky.ini")
    os.makedirs(os.path.dirname(own))
    shutil.move(player.settings, own)
    os.symlink(own, player.settings)
    player.write_settings({"speed": OWN_SPEED})
    check_run(checks, runs.play(launcher, player.env), OWN_SPEED,
              "setup.ini a link to the player's own file")
    checks.that(os.path.islink(player.settings) and os.readlink(player.settings) == own,
                "the player's link to their setup.ini is kept")

    check_run(checks, runs.play(launcher, player.env, read_only=player.home), OWN_SPEED,
              "a read-only HOME whose folder is whole")

    before = read_tree(installed)
    env = {"HOME": player.home, "XDG_DATA_HOME": os.path.dirname(installed)}
    check_run(checks, runs.play(launcher, env), SHIPPED_SPEED,
              "XDG_DATA_HOME naming the folder the game is installed in")
    checks.that(read_tree(installed) == before, "the installed game folder stays as it was")


def first_starts_at_once(checks, launcher, installed, top, out_dir):
    """A player who starts the game several times at once (each launcher in
    a process namespace of its own, with the same process id): one folder,
    one line, every game plays."""
    player = Player(top, "eager")
    with contextlib.ExitStack() as stack:
        runs = [stack.enter_context(LauncherRuns(os.path.join(out_dir, f"at-once-{n}")))
                for n in range(6)]
        started = [runs_n.start(launcher, player.env, wait=False) for runs_n in runs]
        results = [runs_n.finish(process) for runs_n, process in zip(runs, started)]
    lines = [line for result in results for line in our_lines(result)]
    checks.that(len(lines) == 1 and "made your own game folder" in lines[0],
                "six first starts at once: one of them says it made the folder", f"{lines}")
    ended = [(result.exit_code, result.stats.get("frames")) for result in results]
    checks.that(ended == [(0, 30)] * len(results), "six first starts at once: every game plays to Esc",
                f"{ended} {[r.stderr[:200] for r in results if r.exit_code]}")
    check_folder(checks, player, installed, "six first starts at once")
    left = sorted(os.listdir(player.folder))
    checks.that(left == sorted([*LINKS, "setup.ini"]), "six first starts at once leave nothing else",
                f"{left}")


def unmade_folders(checks, runs, launcher, installed, top):
    """Where no folder can be made: one line saying so and where, and the
    game plays in the installed folder with the shipped settings."""
    read_only = Player(top, "read-only home")
    home_file = os.path.join(top, "home file")
    with open(home_file, "w") as f:
        f.write("a file, no folder\n")
    cases = [
        ("a read-only HOME", read_only.env, read_only.home,
         ("cannot make your own game folder", read_only.folder, "Read-only file system")),
        ("a HOME that is a file", {"HOME": home_file}, None,
         ("cannot make your own game folder", os.path.join(home_file, ".local/share/sky-gallery"))),
        ("no HOME", {}, None, ("no folder of your own", "HOME")),
        ("no HOME and a relative XDG_DATA_HOME", {"XDG_DATA_HOME": "relative/data"}, None,
         ("no folder of your own",)),
    ]
    for what, env, read_only_home, words in cases:
        result = runs.play(launcher, env, read_only=read_only_home)
        check_run(checks, result, SHIPPED_SPEED, f"{what}: the shipped settings",
                  [(*words, f"playing with the shipped settings in {installed}")])
    checks.that(os.listdir(read_only.home) == [], "nothing is written into the read-only HOME")
    with open(home_file) as f:
        checks.that(f.read() == "a file, no folder\n", "the HOME that is a file stays as it was")


def run(build_dir, out_dir, checks, cmake="cmake"):
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    top = tempfile.mkdtemp(prefix="gallery-players-")
    try:
        # Spaces and letters beyond ASCII in every path on the way.
        prefix = os.path.join(top, "usr local ü")
        if not install(checks, cmake, build_dir, prefix, "of the older version"):
            return
        installed = os.path.join(prefix, GAME)
        make_older(installed)
        with LauncherRuns(os.path.join(out_dir, "captures")) as runs:
            launcher = os.path.join(prefix, LAUNCHER)
            players = os.path.join(top, "home")
            alice, bob = two_players(checks, runs, launcher, installed, players)
            if not upgrade(checks, runs, cmake, build_dir, prefix, players, alice, bob):
                return
            new_prefix = os.path.join(top, "usr — другой")
            if not moved_install(checks, runs, cmake, build_dir, prefix, new_prefix, alice):
                return
            launcher = os.path.join(new_prefix, LAUNCHER)
            installed = os.path.join(new_prefix, GAME)
            damaged_folders(checks, runs, launcher, installed, players, alice)
            odd_but_sound(checks, runs, launcher, installed, players, alice)
            first_starts_at_once(checks, launcher, installed, players, out_dir)
            unmade_folders(checks, runs, launcher, installed, players)
    finally:
        shutil.rmtree(top, ignore_errors=True)
