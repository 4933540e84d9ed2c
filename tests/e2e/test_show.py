"""The show: the real saver plays its embedded demo document (the splash, then the demo
picture moving under its camera)."""
import re
import sys
import time
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, SCR, TEST_BIN, HookLog, pixels, wait_until, white_box  # noqa: E402

SHOW_HOOKS_SCR = TEST_BIN / "zentavo_show_hooks.scr"
DAMAGED_SCR = TEST_BIN / "zentavo_damaged_document.scr"

THREE_SLIDES_SCR = TEST_BIN / "zentavo_three_slides.scr"


def classify(rgb) -> str:
    r, g, b = (int(v) for v in rgb)
    if r + g + b < 60:
        return "K"  # black: between slides
    for name, (hi, lo1, lo2) in {"R": (r, g, b), "G": (g, r, b), "B": (b, r, g)}.items():
        if hi > 140 and lo1 < 100 and lo2 < 100:
            return name
        if hi > 2 * max(lo1, lo2, 10):
            # A slide's colour dimmed by the fade: under load the screenshots can step over
            # the few frames that are fully black, but not over a whole fade.
            return "K"
    return "?"


def lit_share(image, area=None) -> float:
    if area:
        image = image.crop(area)
    a = np.asarray(image.convert("RGB"), dtype=np.int32)
    return float((a.sum(axis=2) > 60).mean())


def window_area(s, window):
    """The window's client area on the root (left, top, right, bottom)."""
    text = s.xdotool("getwindowgeometry", window)
    pos = re.search(r"Position: (\d+),(\d+)", text)
    size = re.search(r"Geometry: (\d+)x(\d+)", text)
    x, y = int(pos.group(1)), int(pos.group(2))
    w, h = int(size.group(1)), int(size.group(2))
    return (x, y, x + w, y + h)


class DemoShow(unittest.TestCase):
    def check_picture_moves(self, s, area=None):
        # The picture covers the view within a few seconds (the splash is a square on black).
        self.assertTrue(wait_until(lambda: lit_share(pixels(s, "first.png"), area) > 0.6, timeout=30),
                        "the demo picture never filled the view")
        self.assertIsNone(white_box(pixels(s, "box.png"), area), "the error box appeared")
        a = np.asarray(pixels(s, "a.png").crop(area or (0, 0, 1280, 1024)).convert("RGB"), dtype=np.int32)
        time.sleep(1.0)
        b = np.asarray(pixels(s, "b.png").crop(area or (0, 0, 1280, 1024)).convert("RGB"), dtype=np.int32)
        changed = (np.abs(a - b).sum(axis=2) > 24).mean()
        self.assertGreater(changed, 0.05, "the camera did not move the picture")

    def test_full_screen_shows_the_demo_picture_moving(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SCR, "/s")
            s.wait_for_window("Glimmerforge")
            self.check_picture_moves(s)
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)

    def test_test_window_shows_the_demo_picture_moving(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SCR, "/t")
            window = s.wait_for_window("Glimmerforge")
            time.sleep(0.5)  # placed by the window manager
            self.check_picture_moves(s, window_area(s, window))
            s.close_window(window)
            run.wait(timeout=60)



class ShowAcrossAReset(unittest.TestCase):
    def test_a_reset_in_the_show_restores_without_reading_again_and_the_show_goes_on(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                run = s.start(SHOW_HOOKS_SCR, "/t", env=log.env("reset-after=60"))
                window = s.wait_for_window("Glimmerforge")
                log.wait_for("restored", timeout=60)
                time.sleep(0.5)
                DemoShow.check_picture_moves(self, s, window_area(s, window))
                s.close_window(window)
                run.wait(timeout=60)
            steps = log.steps()
            self.assertEqual(steps.count("document loaded"), 1, steps)
            self.assertLess(steps.index("document loaded"), steps.index("restored"))
        finally:
            log.close()


class DamagedDocument(unittest.TestCase):
    def test_a_damaged_document_gives_the_error_box_not_a_crash(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(DAMAGED_SCR, "/s")
            s.wait_for_window("Glimmerforge")
            self.assertTrue(wait_until(lambda: white_box(pixels(s)) is not None, timeout=20),
                            "no error box")
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)


class ThreeSlides(unittest.TestCase):
    def test_each_slide_shows_in_turn_with_a_black_fade_between(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(THREE_SLIDES_SCR, "/t")
            window = s.wait_for_window("Glimmerforge")
            time.sleep(0.5)
            left, top, right, bottom = window_area(s, window)
            centre = ((left + right) // 2, (top + bottom) // 2)
            seen = []
            end = time.monotonic() + 16
            while time.monotonic() < end:
                mark = classify(pixels(s, "slide.png").convert("RGB").getpixel(centre))
                if not seen or seen[-1] != mark:
                    seen.append(mark)
                time.sleep(0.2)
            s.close_window(window)
            run.wait(timeout=60)
        sequence = "".join(m for m in seen if m != "?")
        self.assertIn("RKGKBKR", sequence, f"slides seen: {''.join(seen)}")


if __name__ == "__main__":
    unittest.main()
