"""Start-up timing of the screensaver under Wine at 1280 by 720: from process start to the
first presented frame (the splash) and to the first frame of the show, read from the step
log of the test build with the demo document, in a full-screen run. Prints the median of a few runs.

    ZV_WINE_ENV=build/win/wine-env ZV_SCR=build/win/bin/zentavo.scr \
        /usr/bin/python3 tests/bench/startup_bench.py [runs]
"""
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from saver_runner import Screen, Session  # noqa: E402
from shell_support import TEST_BIN, HookLog  # noqa: E402

SHOW_HOOKS_SCR = TEST_BIN / "zentavo_show_hooks.scr"


def one_run() -> tuple[float, float]:
    log = HookLog()
    with Session((Screen(1280, 720),), private_prefix=True) as s:
        s.start(SHOW_HOOKS_SCR, "/r").wait(30)  # Wine's own first start in a prefix is not the saver's
        started = time.monotonic()
        run = s.start(SHOW_HOOKS_SCR, "/s", env=log.env())
        splash = show = None
        while show is None and time.monotonic() - started < 60:
            steps = log.steps()
            now = time.monotonic()
            if splash is None and any(x.startswith("presented unit 0") for x in steps):
                splash = now - started
            if any(x.startswith("presented show unit 0") for x in steps):
                show = now - started
            time.sleep(0.002)
        run.kill()
    if splash is None or show is None:
        raise RuntimeError(f"the run did not reach the show; it noted {log.steps()}")
    return splash, show


if __name__ == "__main__":
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    results = [one_run() for _ in range(runs)]
    print(f"first splash frame: {statistics.median(r[0] for r in results) * 1000:.0f} ms, "
          f"first show frame: {statistics.median(r[1] for r in results) * 1000:.0f} ms "
          f"(median of {runs} runs under Wine, full screen at 1280x720)")
