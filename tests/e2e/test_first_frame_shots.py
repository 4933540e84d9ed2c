"""The screenshots of a run without a display (scripts/run-saver.sh) are timed from the
saver's first frame: the first one shows the saver, never the black screen that Wine shows
while it starts, and a run that ends without drawing is given up at once."""
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import HARNESS, Session  # noqa: E402
from shell_support import DESKTOP, SCR  # noqa: E402

SHOTS = HARNESS / "first_frame_shots.py"


def lit_share(path: Path) -> float:
    image = Image.open(path).convert("L")
    return sum(image.histogram()[11:]) / (image.width * image.height)


def take_shots(session: Session, pid: int, folder: str, *after: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(SHOTS), f":{session.display}", folder, "--pid", str(pid),
                           "--limit", "120", "--after", *after],
                          capture_output=True, text=True, timeout=180)


class FirstFrameShots(unittest.TestCase):
    def test_the_first_shot_shows_the_saver_and_the_next_follow_it(self):
        with Session(DESKTOP) as s, tempfile.TemporaryDirectory() as folder:
            run = s.start(SCR, "/s")
            result = take_shots(s, run.proc.pid, folder, "0", "1")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertRegex(result.stdout, r"^first frame \d+\.\d s after the start")
            self.assertGreater(lit_share(Path(folder) / "saver-0s.png"), 0.001)
            self.assertGreater(lit_share(Path(folder) / "saver-1s.png"), 0.001)
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)

    def test_a_run_that_ends_without_drawing_is_given_up_when_it_ends(self):
        with Session(DESKTOP) as s, tempfile.TemporaryDirectory() as folder:
            run = s.start(SCR, "/r")
            started = time.monotonic()
            result = take_shots(s, run.proc.pid, folder, "0")
            self.assertEqual(result.returncode, 1)
            self.assertIn("the program ended", result.stderr)
            self.assertLess(time.monotonic() - started, 60)
            self.assertFalse((Path(folder) / "saver-0s.png").exists())
            self.assertEqual(run.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
