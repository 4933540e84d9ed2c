"""The gallery's picture-light slides in the small preview window (/p, 152 by 112) and on
two monitors: each light's slide is shown in turn (the test build holds the slide a file
names), its frames are presented, no error box appears and the saver ends cleanly; on two
monitors the first one's own part of the screen moves while the light is shown."""
import json
import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Screen, Session  # noqa: E402
from shell_support import DESKTOP, PREVIEW_HOST, TEST_BIN, HookLog, pixels, wait_until  # noqa: E402

GALLERY_SCR = TEST_BIN / "gallery" / "zentavo_gallery.scr"
SUMMARY = Path(os.environ["ZV_GALLERY_SUMMARY"])
# How long each light is held, and the preview's size (the display settings' own).
HOLD = 1.5
PREVIEW = (152, 112)


def light_slides():
    return [s for s in json.loads(SUMMARY.read_text())["slides"] if s.get("light")]


def hold(slide_file: Path, index: int) -> None:
    part = slide_file.with_suffix(".part")
    part.write_text(str(index))
    part.replace(slide_file)


def slide_env(log: HookLog, slide_file: Path) -> dict[str, str]:
    return {**log.env(), "ZV_TEST_SLIDE_FILE": "Z:" + str(slide_file).replace("/", "\\")}


class LightSlides(unittest.TestCase):
    def setUp(self):
        self.slides = light_slides()
        self.assertTrue(self.slides, "the gallery has no light slides")
        self.slide_file = Path(tempfile.mkdtemp(prefix="zv-lights-")) / "slide.txt"
        hold(self.slide_file, self.slides[0]["index"])
        self.log = HookLog()

    def tearDown(self):
        self.log.close()

    def step_through(self, on_slide=None) -> None:
        """Holds each light slide until the show notes it held, and HOLD seconds more."""
        for slide in self.slides:
            hold(self.slide_file, slide["index"])
            step = f"holding slide {slide['index']}"
            self.assertTrue(wait_until(lambda: step in self.log.steps(), timeout=30),
                            f"{slide['name']}: never shown; noted {self.log.steps()[-5:]}")
            if on_slide:
                on_slide(slide)
            else:
                time.sleep(HOLD)
            self.assertFalse(any(st.startswith("error box") for st in self.log.steps()), slide["name"])

    def test_each_light_draws_in_the_small_preview(self):
        with Session(DESKTOP, private_prefix=True) as s:
            seconds = 8 + int(len(self.slides) * (HOLD + 1.5))
            host = s.start(PREVIEW_HOST, str(GALLERY_SCR), str(seconds), f"{PREVIEW[0]}x{PREVIEW[1]}",
                           env=slide_env(self.log, self.slide_file))
            self.step_through()
            self.assertEqual(host.wait(timeout=seconds + 60), 0)
            out = host.output()
            self.assertIn(f"child window: D3DSaverWndClass {PREVIEW[0]}x{PREVIEW[1]}", out)
            self.assertIn("saver exit: 0", out)
            steps = self.log.steps()
            self.assertIn(f"device 0 0 {PREVIEW[0]} {PREVIEW[1]} 1", steps)
            self.assertIn("presented unit 0", steps)

    def test_each_light_animates_on_the_first_of_two_monitors(self):
        # Xvfb's Xinerama puts both heads at (0, 0): the 800 by 600 monitor's window covers
        # the top left of the 1024 by 768 one, so only the first monitor's own part (the
        # right-hand band) shows its frames.
        with Session(screens=(Screen(1024, 768), Screen(800, 600)), xinerama=True, private_prefix=True) as s:
            run = s.start(GALLERY_SCR, "/s", env=slide_env(self.log, self.slide_file))

            def moves(slide):
                band = (800, 0, 1024, 768)
                first = np.asarray(pixels(s).crop(band), dtype=np.int32)

                def changed():
                    shot = np.asarray(pixels(s).crop(band), dtype=np.int32)
                    return int((np.abs(shot - first).sum(axis=2) > 24).sum()) > 200
                self.assertTrue(wait_until(changed, timeout=10), f"{slide['name']} does not move")
            self.step_through(moves)
            self.assertTrue(run.running())
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)
        steps = self.log.steps()
        self.assertIn("device 0 0 1024 768 0", steps)


if __name__ == "__main__":
    unittest.main(verbosity=2)
