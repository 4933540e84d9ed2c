"""The screensaver starts under Wine, shows its test window and ends cleanly."""
import os
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402

SCR = Path(os.environ["ZV_SCR"])


class SaverStartsAndEnds(unittest.TestCase):
    def test_inert_switch_ends_at_once(self):
        with Session(private_prefix=True) as s:
            self.assertEqual(s.start(SCR, "/r").wait(timeout=30), 0)

    def test_test_window_opens_and_closing_it_ends_the_run(self):
        with Session(private_prefix=True) as s:
            run = s.start(SCR, "/t")
            window = s.wait_for_window("Glimmerforge")
            geometry = s.xdotool("getwindowgeometry", window)
            self.assertIn("600x400", geometry)
            s.close_window(window)
            self.assertEqual(run.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
