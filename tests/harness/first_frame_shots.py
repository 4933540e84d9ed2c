"""Screenshots of a program's first seconds on an X display, timed from its first frame.

    first_frame_shots.py DISPLAY FOLDER [--pid PID] [--after S ...] [--limit S]

Wine takes a few seconds (many on a busy machine) before the program draws anything, so
shots at fixed times from the start caught a black screen. Here the screen is polled until
it shows something other than black: the program has drawn its first frame (the splash, a
dialog). Shots are then taken that many seconds after it (--after, default 0 2 4 7) and
named by them: FOLDER/saver-0s.png, saver-2s.png, ... Gives up after --limit seconds
(default 120) without a frame, or as soon as the process PID has ended.
"""
from __future__ import annotations

import argparse
import io
import os
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image

# A pixel is lit above this grey level (0 to 255); a frame is drawn when a thousandth of
# the screen is lit (the splash alone lights far more).
LIT_LEVEL = 10
LIT_SHARE = 0.001


def grab(display: str) -> bytes | None:
    result = subprocess.run(["import", "-display", display, "-window", "root", "png:-"],
                            capture_output=True)
    return result.stdout if result.returncode == 0 and result.stdout else None


def is_drawn(png: bytes) -> bool:
    image = Image.open(io.BytesIO(png)).convert("L")
    lit = sum(image.histogram()[LIT_LEVEL + 1:])
    return lit >= LIT_SHARE * image.width * image.height


def running(pid: int | None) -> bool:
    if pid is None:
        return True
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child that has ended but not been waited for is still there, as a zombie.
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("display")
    parser.add_argument("folder", type=Path)
    parser.add_argument("--pid", type=int)
    parser.add_argument("--after", type=float, nargs="+", default=[0, 2, 4, 7])
    parser.add_argument("--limit", type=float, default=120)
    args = parser.parse_args()
    args.folder.mkdir(parents=True, exist_ok=True)

    start = time.monotonic()
    first = None
    while time.monotonic() - start < args.limit and running(args.pid):
        png = grab(args.display)
        if png and is_drawn(png):
            first = time.monotonic()
            break
        time.sleep(0.1)
    if first is None:
        png = grab(args.display)
        if png:
            (args.folder / "saver-no-frame.png").write_bytes(png)
        why = "the program ended" if not running(args.pid) else f"nothing within {args.limit:.0f} s"
        print(f"no frame was drawn: {why}", file=sys.stderr)
        return 1
    print(f"first frame {first - start:.1f} s after the start")
    for after in sorted(args.after):
        wait = first + after - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        if not running(args.pid):
            print(f"the program ended before {after:g} s", file=sys.stderr)
            break
        png = grab(args.display) if after > 0 else png
        if png:
            (args.folder / f"saver-{after:g}s.png").write_bytes(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
