"""Shared by the saver shell's end-to-end tests: the programs under test, the test build's
log, pixels of a screenshot, the settings in the registry, the dialog driver."""
from __future__ import annotations

import os
import re
import subprocess
import tempfile
import time
from pathlib import Path

import numpy as np
from PIL import Image

SCR = Path(os.environ["ZV_SCR"])
TEST_BIN = Path(os.environ.get("ZV_TEST_BIN", SCR.parent.parent / "tests" / "bin"))
HOOKS_SCR = TEST_BIN / "zentavo_testhooks.scr"
PREVIEW_HOST = TEST_BIN / "preview_host.exe"
DIALOG_DRIVER = TEST_BIN / "dialog_driver.exe"
PLANTED_LIBRARY = TEST_BIN / "planted_library.dll"  # marks ZV_PLANTED_MARK when it is loaded
LIBRARY_LOADER = TEST_BIN / "library_loader.exe"    # loads a library the ordinary way

SETTINGS_KEY = r"HKCU\Software\Pixelmoor\Glimmerforge Maker\Screensaver"

# Wine keeps the display layout in the prefix, and every process that starts on another
# display rewrites it; tests on the shared prefix therefore use a display of the same size
# as the harness's own (1280 by 1024), so that parallel tests all see the same monitor.
from saver_runner import Screen  # noqa: E402
DESKTOP = (Screen(1280, 1024),)

MAGENTA = (255, 0, 255)  # the test build's plain frames
CYAN = (0, 255, 255)     # the same after a device reset
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


class HookLog:
    """The file in which the test build notes its steps ("<tick> device 0 0 1024 768 0")."""

    def __init__(self) -> None:
        fd, name = tempfile.mkstemp(prefix="zv-hooks-", suffix=".log")
        os.close(fd)
        self.path = Path(name)

    def env(self, hooks: str = "") -> dict[str, str]:
        return {"ZV_TEST_HOOKS": hooks, "ZV_TEST_HOOK_LOG": "Z:" + str(self.path).replace("/", "\\")}

    def lines(self) -> list[list[str]]:
        """Each noted step without its tick: ["device", "0", ...]."""
        return [line.split()[1:] for line in self.path.read_text().splitlines() if line.strip()]

    def ticks(self, what: str) -> list[int]:
        return [int(line.split()[0]) for line in self.path.read_text().splitlines()
                if line.split()[1:2] == [what]]

    def steps(self) -> list[str]:
        return [" ".join(line) for line in self.lines()]

    def wait_for(self, step: str, timeout: float = 30.0) -> None:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(s.startswith(step) for s in self.steps()):
                return
            time.sleep(0.1)
        raise TimeoutError(f"the test build never noted {step!r}; it noted {self.steps()}")

    def close(self) -> None:
        self.path.unlink(missing_ok=True)


def pixels(session, name: str = "shot.png") -> Image.Image:
    path = Path(tempfile.mkdtemp(prefix="zv-shot-")) / name
    session.screenshot(path)
    return Image.open(path).convert("RGB")


def white_box(image: Image.Image, area: tuple[int, int, int, int] | None = None):
    """The bounding box (left, top, right, bottom) of the pure white pixels in an area, or None."""
    left, top = (area[0], area[1]) if area else (0, 0)
    crop = np.asarray(image.crop(area) if area else image)
    ys, xs = np.nonzero((crop == 255).all(axis=2))
    if len(xs) == 0:
        return None
    return (left + int(xs.min()), top + int(ys.min()), left + int(xs.max()) + 1, top + int(ys.max()) + 1)


def colour_share(image: Image.Image, area: tuple[int, int, int, int], colour) -> float:
    """The share of an area's pixels that have exactly this colour."""
    crop = np.asarray(image.crop(area))
    return float((crop == np.array(colour, dtype=crop.dtype)).all(axis=2).mean())


def reg_query(session, key: str = SETTINGS_KEY) -> dict[str, str]:
    """The values of a key as `wine reg query` shows them: {name: data}."""
    result = subprocess.run(["wine", "reg", "query", key], env=session.env(), capture_output=True, text=True,
                            timeout=60)
    values = {}
    for line in result.stdout.splitlines():
        match = re.match(r"^\s+(.*?)\s+(REG_[A-Z_]+)\s*(.*)$", line)
        if match:
            values[match.group(1)] = match.group(3).strip()
    return values


def drive(session, *steps) -> dict[str, str]:
    """Runs the dialog driver; returns {"combo 1023": "sel=2 lines=...", "text 2002": ..., ...}."""
    run = session.start(DIALOG_DRIVER, *steps)
    rc = run.wait(timeout=90)
    out = {}
    lines = run.output().splitlines()
    for line in lines:
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[0] in ("combo", "text", "track", "check", "enabled"):
            out[f"{parts[0]} {parts[1]}"] = parts[2]
    if rc != 0 or "ok" not in [line.strip() for line in lines]:
        raise AssertionError(f"dialog driver failed:\n{run.output()}")
    return out


def wait_until(predicate, timeout: float = 20.0, step: float = 0.1) -> bool:
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()
