"""Two monitors: the saver opens a window on each, renders on the first and leaves the
second black."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Screen, Session  # noqa: E402
from shell_support import BLACK, HOOKS_SCR, MAGENTA, HookLog, colour_share, pixels, wait_until  # noqa: E402


class TwoMonitors(unittest.TestCase):
    def test_one_monitor_renders_and_the_other_stays_black(self):
        log = HookLog()
        try:
            # Xvfb's Xinerama puts both heads at (0, 0): the 800 by 600 monitor lies over the
            # top left of the 1024 by 768 one, so the second monitor's window covers that
            # corner and only the first monitor's own part shows its frames.
            with Session(screens=(Screen(1024, 768), Screen(800, 600)), xinerama=True,
                         private_prefix=True) as s:
                run = s.start(HOOKS_SCR, "/s", env=log.env("clear"))
                log.wait_for("presented unit 0")
                steps = log.steps()
                self.assertIn("monitor 0 1 0 0 1024 768", steps)
                self.assertIn("monitor 1 1 0 0 800 600", steps)
                devices = [st for st in steps if st.startswith("device ")]
                self.assertEqual(devices, ["device 0 0 1024 768 0"])  # one unit, on the first monitor
                geometries = sorted(s.xdotool("getwindowgeometry", w).split("Geometry: ")[1].strip()
                                    for w in s.find_windows("Glimmerforge"))
                self.assertEqual(geometries, ["1024x768", "800x600"])

                def rendered():
                    shot = pixels(s)
                    return (colour_share(shot, (800, 0, 1024, 768), MAGENTA) > 0.999 and
                            colour_share(shot, (0, 600, 800, 768), MAGENTA) > 0.999 and
                            colour_share(shot, (0, 0, 800, 600), BLACK) > 0.999)
                self.assertTrue(wait_until(rendered, timeout=20))
                s.key("space")
                self.assertEqual(run.wait(timeout=30), 0)
        finally:
            log.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
