"""Runs the real game: a fresh copy of the game folder in a temporary
directory, the engine's headless and tooling switches, a script of input,
a time limit, and a process-id namespace of its own.

The game, when it ends under its own name, terminates every copy of the game
named Launcher.exe (with Velmorine.dll loaded) it can see; inside its own
namespace that is only itself."""

import os
import shlex
import shutil
import subprocess
import tempfile
from dataclasses import dataclass, field

from . import images

PROGRAM = "Launcher.exe"
ENGINE = "Velmorine.dll"
TIME_LIMIT_S = 300  # a hang detector: a loaded machine runs a sanitizer build slowly

# The Windows build's programs run under wine: GALLERY_E2E_RUNNER holds the
# command that runs one (tests/windows/wine-run.sh with its options), which
# gives every run a wine prefix and process-id namespace of its own.
RUNNER = shlex.split(os.environ.get("GALLERY_E2E_RUNNER", ""))


def native_path(path, runner):
    """A path of this machine as the program sees it: under wine the whole
    file system is drive Z:."""
    return "Z:" + path.replace("/", "\\") if runner else path


@dataclass
class Run:
    exit_code: int
    stdout: str
    stderr: str
    captures: dict = field(default_factory=dict)  # frame number -> file path
    stats: dict = field(default_factory=dict)     # first_frame_ms, fps, frames

    def capture(self, frame):
        return images.read_png(self.captures[frame])

    def stderr_lines(self):
        return [line for line in self.stderr.splitlines() if line.strip()]


def settings_text(base_text, overrides):
    """The shipped setup.ini with some keys of section main given new values;
    comments and the other keys stay as shipped."""
    lines, done = [], set()
    for line in base_text.splitlines():
        key = line.split("=", 1)[0].strip()
        if "=" in line and not line.lstrip().startswith(";") and key in overrides:
            lines.append(f"{key}={overrides[key]}")
            done.add(key)
        else:
            lines.append(line)
    missing = [k for k in overrides if k not in done]
    if missing:
        raise KeyError(f"setup.ini has no keys {missing}")
    return "\n".join(lines) + "\n"


def check_namespaces_work():
    """Running the program outside a namespace of its own could end other
    copies on this machine, so a machine without unshare cannot run it."""
    probe = subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", "true"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        raise SystemExit("cannot make a process-id namespace (unshare needs root): "
                         + probe.stderr.strip())


class GameCopy:
    """A fresh copy of the ready-to-run game folder, removed afterwards."""

    def __init__(self, game_dir, captures_dir, program_name=PROGRAM, runner=None,
                 folder_name=None):
        """runner: the command that runs the program (RUNNER when None; [] for
        the program itself); folder_name: the name of the copy's own folder
        (inside a fresh temporary one) when it matters."""
        self.runner = RUNNER if runner is None else runner
        self.source = game_dir
        self.captures_dir = captures_dir
        self.program_name = program_name
        self.folder_name = folder_name
        self.top = None
        self.dir = None

    def __enter__(self):
        self.top = tempfile.mkdtemp(prefix="gallery-e2e-")
        self.dir = self.top
        if self.folder_name:
            self.dir = os.path.join(self.top, self.folder_name)
            os.mkdir(self.dir)
        for name in (ENGINE, "setup.ini", "icon.bmp"):
            if os.path.exists(os.path.join(self.source, name)):
                shutil.copy2(os.path.join(self.source, name), self.dir)
        shutil.copy2(os.path.join(self.source, PROGRAM), os.path.join(self.dir, self.program_name))
        shutil.copytree(os.path.join(self.source, "data"), os.path.join(self.dir, "data"))
        shutil.rmtree(self.captures_dir, ignore_errors=True)
        os.makedirs(self.captures_dir)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.top, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def set_settings(self, overrides):
        with open(self.path("setup.ini"), encoding="cp1251") as f:
            text = settings_text(f.read(), overrides)
        with open(self.path("setup.ini"), "w", encoding="cp1251") as f:
            f.write(text)

    def run(self, script="", capture=(), quit_after=None, headless=True, extra_env=None,
            wait=True, command=None, cwd=None):
        """Runs the program in the copy's folder (or `command` in `cwd`). With
        wait=False returns the running process (for a window run) and
        finish() collects it."""
        script_file = self.path("input-script.txt")
        with open(script_file, "w") as f:
            f.write(script)
        stats_file = self.path("stats.txt")
        env = dict(os.environ)
        for key in list(env):
            if key.startswith("VELMORINE_"):
                del env[key]
        env.update({
            "VELMORINE_FIXED_STEP": "1",
            "VELMORINE_INPUT_SCRIPT": native_path(script_file, self.runner),
            "VELMORINE_STATS": native_path(stats_file, self.runner),
            "SDL_AUDIODRIVER": "dummy",
        })
        if headless:
            env["VELMORINE_HEADLESS"] = "1"
        if capture:
            env["VELMORINE_CAPTURE_FRAMES"] = ",".join(str(n) for n in sorted(capture))
            env["VELMORINE_CAPTURE_DIR"] = native_path(self.captures_dir, self.runner)
        if quit_after is not None:
            env["VELMORINE_QUIT_AFTER_FRAMES"] = str(quit_after)
        env.update(extra_env or {})
        program = command or ["./" + self.program_name]
        if self.runner:
            command = self.runner + program
        else:
            command = ["unshare", "--pid", "--fork", "--kill-child", "--mount-proc", *program]
        process = subprocess.Popen(command, cwd=cwd or self.dir, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True,
                                   errors="replace")
        return self.finish(process) if wait else process

    def finish(self, process):
        try:
            stdout, stderr = process.communicate(timeout=TIME_LIMIT_S)
        except subprocess.TimeoutExpired:
            process.kill()  # unshare takes the program with it (--kill-child)
            stdout, stderr = process.communicate()
            raise AssertionError(f"the program did not end within {TIME_LIMIT_S} s; "
                                 f"stderr: {stderr.strip()}")
        run = Run(process.returncode, stdout, stderr)
        for name in os.listdir(self.captures_dir):
            if name.startswith("frame-") and name.endswith(".png"):
                run.captures[int(name[len("frame-"):-len(".png")])] = \
                    os.path.join(self.captures_dir, name)
        stats_file = self.path("stats.txt")
        if os.path.exists(stats_file):
            with open(stats_file) as f:
                for item in f.read().split():
                    key, _, value = item.partition("=")
                    run.stats[key] = float(value)
        return run
