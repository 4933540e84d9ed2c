"""Runs the built screensaver under Wine on a display of its own, as a user would meet it:
start it with a command line, wait for its window, look at the screen, send keys and
mouse input, and collect its exit code within a time limit.

Each Session owns an Xvfb server on a free display. Sessions share the harness's Wine
prefix (ZV_WINE_ENV) unless they ask for a private one, which a test needs when Wine
must see a different monitor layout than the shared prefix has already seen.
"""
from __future__ import annotations

import os
import random
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

HARNESS = Path(__file__).resolve().parent.parent / "harness"


def _free_display() -> int:
    for _ in range(200):
        n = random.randint(200, 599)
        if not Path(f"/tmp/.X11-unix/X{n}").exists() and not Path(f"/tmp/.X{n}-lock").exists():
            return n
    raise RuntimeError("no free X display number")


def _running_programs(group: int) -> list[int]:
    """The processes of a process group that are still running programs of a test (not
    exited, and not one of Wine's own under C:\\windows)."""
    running = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            command = (entry / "cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()  # after "pid (name) "
        state, pgid = fields[0], int(fields[2])
        if pgid == group and state not in ("Z", "X") and not command.lower().startswith("c:\\windows\\"):
            running.append(int(entry.name))
    return running


def _windows_path(path: Path) -> str:
    """The path as Wine's Z: drive (the Unix root) names it."""
    return "Z:" + str(path).replace("/", "\\")


def wine_environment(env_dir: Path, display: int | None) -> dict[str, str]:
    """The environment the harness scripts set up (see tests/harness/wine-env.sh)."""
    env = dict(os.environ)
    env.update(
        WINEPREFIX=str(env_dir / "prefix"),
        WINEARCH="win64",
        WINEDEBUG=os.environ.get("ZV_WINEDEBUG", "-all"),
        WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d",
        MESA_SHADER_CACHE_DISABLE="true",
        HOME=str(env_dir / "home"),
        XDG_CACHE_HOME=str(env_dir / "home/.cache"),
        XDG_CONFIG_HOME=str(env_dir / "home/.config"),
        XDG_RUNTIME_DIR=str(env_dir / "home/run"),
        LANG="C.UTF-8",
    )
    if display is not None:
        env["DISPLAY"] = f":{display}"
    return env


@dataclass
class Screen:
    width: int
    height: int


def _copy_unless_gone(source: str, target: str) -> None:
    """Copies one file of a prefix that other tests use at the same time: the prefix's server
    writes its registry through temporary files that come and go, and one that is gone by the
    time it is copied was never part of the prefix a test starts from."""
    try:
        shutil.copy2(source, target)
    except FileNotFoundError:
        pass


class Session:
    """An Xvfb display (one or more screens) and a Wine environment for one test."""

    def __init__(self, screens=(Screen(1024, 768),), xinerama: bool = False,
                 private_prefix: bool = False, audio: bool = True):
        self.screens = list(screens)
        self.xinerama = xinerama
        self.shared_env = Path(os.environ["ZV_WINE_ENV"])
        self.private_prefix = private_prefix
        self.audio = audio
        self.display: int | None = None
        self._xvfb: subprocess.Popen | None = None
        self._tmp: Path | None = None
        self.env_dir = self.shared_env
        self._programs: list[Program] = []

    # -- set-up and tear-down -------------------------------------------------------
    def __enter__(self) -> "Session":
        self._tmp = Path(tempfile.mkdtemp(prefix="zv-e2e-"))
        if self.private_prefix or not self.audio:
            self.env_dir = self._tmp / "env"
            self.env_dir.mkdir()
            if self.private_prefix:
                shutil.copytree(self.shared_env / "prefix", self.env_dir / "prefix", symlinks=True,
                                copy_function=_copy_unless_gone)
                # The shared prefix's temporary folders hold the files of whatever runs in
                # it now (another test's sound copies, say): a private prefix starts without.
                for temp in self._prefix_temp_folders():
                    shutil.rmtree(temp, ignore_errors=True)
                    temp.mkdir()
            else:
                (self.env_dir / "prefix").symlink_to(self.shared_env / "prefix")
            subprocess.run(["bash", "-c", f'. "{HARNESS}/wine-env.sh"; zv_make_home "$1"', "_",
                            str(self.env_dir)],
                           env={**os.environ, "ZV_NO_AUDIO": "0" if self.audio else "1"}, check=True)
        self._start_xvfb()
        if self.private_prefix:
            # Its own server, services and desktop before any program of the test starts,
            # as the shared prefix has them (tests/harness/wine-env.sh, zv_start_wine).
            subprocess.run(["bash", "-c", f'. "{HARNESS}/wine-env.sh"; zv_start_wine "$1"', "_",
                            str(self.display)], env=self.env(), check=True, timeout=180)
        return self

    def __exit__(self, *exc) -> None:
        for program in self._programs:
            program.close()
        if self.private_prefix:
            subprocess.run(["wineserver", "-k"], env=self.env(), stderr=subprocess.DEVNULL)
        if self._xvfb:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
        if self._tmp:
            shutil.rmtree(self._tmp, ignore_errors=True)

    def _prefix_temp_folders(self) -> list[Path]:
        drive = self.env_dir / "prefix" / "drive_c"
        return [p for p in [*drive.glob("users/*/Temp"), drive / "windows" / "temp"] if p.is_dir()]

    def _start_xvfb(self) -> None:
        args = []
        for i, s in enumerate(self.screens):
            args += ["-screen", str(i), f"{s.width}x{s.height}x24"]
        if self.xinerama:
            args += ["+xinerama", "-extension", "RANDR"]
        for _ in range(5):
            n = _free_display()
            proc = subprocess.Popen(["Xvfb", f":{n}", "-nolisten", "tcp", "-noreset", *args],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if proc.poll() is not None:
                    break
                if subprocess.run(["xdpyinfo", "-display", f":{n}"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    self.display, self._xvfb = n, proc
                    return
                time.sleep(0.05)
            proc.kill()
        raise RuntimeError("Xvfb did not start")

    def env(self) -> dict[str, str]:
        return wine_environment(self.env_dir, self.display)

    @property
    def audio_file(self) -> Path:
        return self.env_dir / "audio.raw"

    # -- the program ----------------------------------------------------------------
    def start(self, program: str | Path, *args: str, env: dict[str, str] | None = None) -> "Program":
        """Starts a program under Wine; `env` adds variables to the session's environment."""
        run = Program(self, Path(program), list(args), env)
        self._programs.append(run)
        return run

    # -- the screen -----------------------------------------------------------------
    def screenshot(self, path: Path | str) -> Path:
        path = Path(path)
        subprocess.run(["import", "-display", f":{self.display}", "-window", "root", str(path)],
                       check=True, stderr=subprocess.DEVNULL)
        return path

    def grab(self):
        """The screen as a PIL image, read straight from the X server: several times faster
        than a screenshot file, for tests that look at many frames."""
        from PIL import ImageGrab
        return ImageGrab.grab(xdisplay=f":{self.display}")

    def xdotool(self, *args: str, check: bool = True) -> str:
        result = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": f":{self.display}"},
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def find_windows(self, name: str | None = None) -> list[str]:
        args = ["search", "--onlyvisible"]
        args += ["--name", name] if name else ["--name", "."]
        out = self.xdotool(*args, check=False)
        return [w for w in out.split() if w]

    def wait_for_window(self, name: str | None = None, timeout: float = 30.0) -> str:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.find_windows(name)
            if found:
                return found[0]
            time.sleep(0.2)
        programs = "\n".join(
            f"{p.log_path.stem}: {'running' if p.running() else f'ended with {p.proc.returncode}'}\n"
            f"{p.output()[-2000:]}" for p in self._programs)
        raise TimeoutError(f"no window {name!r} appeared within {timeout} s; the session's programs:\n{programs}")

    def close_window(self, window: str, attempts: int = 3) -> None:
        """Closes a window as a user would, with Alt+F4 (there is no window manager).
        Once in some three hundred runs on a loaded machine a test window stayed open
        after the keys, for a whole minute; so the keys are sent again while the window is
        still shown 10 s later. A program that does not close fails its test all the same."""
        for _ in range(attempts):
            self.xdotool("windowfocus", "--sync", window, check=False)
            self.key("alt+F4")
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                if window not in self.find_windows():
                    return
                time.sleep(0.2)

    def key(self, key: str) -> None:
        self.xdotool("key", key)

    def click(self, button: int = 1) -> None:
        self.xdotool("click", str(button))

    def move_mouse(self, x: int, y: int) -> None:
        self.xdotool("mousemove", str(x), str(y))


class Program:
    """One run of a Windows program under Wine inside a Session."""

    def __init__(self, session: Session, program: Path, args: list[str], env: dict[str, str] | None = None):
        self.session = session
        stem = f"{program.stem}-{time.monotonic_ns()}"
        self.log_path = Path(session._tmp) / f"{stem}.log"
        self._log = open(self.log_path, "w+b")
        command = ["wine", str(program), *args]
        # Through the harness's reporter where there is one: under a heavy load Wine's
        # server can kill a process that has already ended with its own code, and the
        # reporter keeps that code (tests/harness/report_exit.cpp).
        reporter = os.environ.get("ZV_EXIT_REPORTER", "")
        self._code_path: Path | None = None
        if reporter and Path(reporter).is_file():
            self._code_path = Path(session._tmp) / f"{stem}.code"
            command = ["wine", reporter, _windows_path(self._code_path), _windows_path(program.resolve()), *args]
        self.proc = subprocess.Popen(command, env={**session.env(), **(env or {})},
                                     stdout=self._log, stderr=subprocess.STDOUT,
                                     start_new_session=True)

    def running(self) -> bool:
        return self.proc.poll() is None

    def wait(self, timeout: float = 30.0) -> int:
        """Waits for the program to end; a program still running is killed and fails."""
        try:
            rc = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise TimeoutError(f"the program did not end within {timeout} s\n{self.output()}")
        finally:
            self._log.flush()
        if self._code_path is not None:
            self._wait_for_programs_gone(timeout)
        if self.crashed():
            raise AssertionError(f"the program crashed:\n{self.output()}")
        return self._reported_code(rc)

    def _wait_for_programs_gone(self, timeout: float) -> None:
        """The reporter ends as soon as its program's last thread has; the program's Unix
        process (its X connection, so its windows) may still be going. Waits for every
        program of the run to have exited, as waiting on `wine program` itself would;
        Wine's own processes (explorer's desktop, services) stay with their server."""
        deadline = time.monotonic() + timeout
        while _running_programs(self.proc.pid) and time.monotonic() < deadline:
            time.sleep(0.05)

    def _reported_code(self, rc: int) -> int:
        """The program's own exit code, as a shell would see it, where the reporter wrote it."""
        if self._code_path is None or not self._code_path.exists():
            return rc
        digits = "".join(c for c in self._code_path.read_text() if c.isdigit())
        if not digits:
            return rc
        code = int(digits)
        return 0 if code == 0 else (code % 256 or 1)

    def kill(self) -> None:
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait()

    def close(self) -> None:
        self.kill()
        self._log.close()

    def output(self) -> str:
        if not self._log.closed:
            self._log.flush()
        return self.log_path.read_text(errors="replace")

    def crashed(self) -> bool:
        text = self.output()
        return "Unhandled page fault" in text or "Unhandled exception" in text or "wine: Unhandled" in text
