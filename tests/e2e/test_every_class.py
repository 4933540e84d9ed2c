"""A document that holds one object of every class the player registers (and a slide for
every picture light) loads and plays: each slide, held in turn, is drawn for a while
without an error box and without the saver ending, and a key then ends the run cleanly.
The last screenshot of each slide is kept in ZV_EVERY_CLASS_SHOTS for people to look at."""
import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, TEST_BIN, HookLog, wait_until  # noqa: E402

EVERY_CLASS_SCR = TEST_BIN / "gallery" / "zentavo_every_class.scr"
SHOTS = Path(os.environ.get("ZV_EVERY_CLASS_SHOTS", tempfile.mkdtemp(prefix="zv-every-class-")))
SLIDES = 7          # the objects' slide and one per picture light
PLAY_TIME = 2.0     # seconds each slide plays before it is looked at


def hold(slide_file: Path, index: int) -> None:
    part = slide_file.with_suffix(".part")
    part.write_text(str(index))
    part.replace(slide_file)


class EveryClass(unittest.TestCase):
    def test_every_slide_plays_without_an_error_box(self):
        SHOTS.mkdir(parents=True, exist_ok=True)
        log = HookLog()
        slide_file = Path(tempfile.mkdtemp(prefix="zv-every-class-slide-")) / "slide.txt"
        hold(slide_file, 0)
        env = {**log.env(), "ZV_TEST_SLIDE_FILE": "Z:" + str(slide_file).replace("/", "\\")}
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(EVERY_CLASS_SCR, "/s", env=env)
            s.wait_for_window("Glimmerforge", timeout=60)
            for index in range(SLIDES):
                with self.subTest(slide=index):
                    hold(slide_file, index)
                    step = f"holding slide {index}"
                    self.assertTrue(wait_until(lambda: step in log.steps(), timeout=30),
                                    f"the show never held slide {index}; noted {log.steps()[-5:]}")
                    time.sleep(PLAY_TIME)
                    s.screenshot(SHOTS / f"{index:02d}.png")
                    self.assertFalse(any(x.startswith("error box") for x in log.steps()),
                                     f"an error box: {[x for x in log.steps() if x.startswith('error box')]}")
                    self.assertTrue(run.running(), "the saver ended")
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)
            self.assertFalse(run.crashed(), run.output())


if __name__ == "__main__":
    unittest.main()
