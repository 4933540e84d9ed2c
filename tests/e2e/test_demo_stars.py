"""The demo's living sky: `/s` shows the splash, then the demo picture, and the twinkling
stars change the picture over time inside the sky only.

The demo's camera travels, so two screenshots of the real demo differ almost everywhere and
cannot tell a twinkling star from the picture sliding by. The region checks therefore run
on a test build whose document is the same demo composed with a still camera (the composer
places the same objects from the same regions file): there every pixel that changes between
screenshots was changed by a scene object, and the picture's placement on the screen is
found by comparing the screenshot with the picture itself under each placement the view
offers (stretch, fit, fill). Outside the sky and the water (where the waterfall moves) the
screenshots must then stay the same."""
import os
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, TEST_BIN, HookLog, pixels, wait_until, white_box  # noqa: E402

STILL_DEMO_SCR = TEST_BIN / "zentavo_still_demo.scr"
SHOW_HOOKS_SCR = TEST_BIN / "zentavo_show_hooks.scr"
PICTURE = Path(os.environ["ZV_DEMO_PICTURE"])
REGIONS = Path(os.environ["ZV_DEMO_REGIONS"])
SCREEN = (1280, 1024)
# The largest star quad reaches this far (screen pixels) beyond its point.
MARGIN = 40
# A pixel has changed when its red, green and blue differ by more than this in sum.
CHANGE = 24


def regions() -> dict[str, tuple[float, float, float, float]]:
    found = {}
    for line in REGIONS.read_text().splitlines():
        name, *box = line.split()
        found[name] = tuple(float(v) for v in box)
    return found


def rgb(image: Image.Image) -> np.ndarray:
    return np.asarray(image.convert("RGB"), dtype=np.int32)


def placements(width: int, height: int):
    """(name, scale x, scale y, offset x, offset y) of the picture on the screen."""
    sw, sh = SCREEN
    fit = min(sw / width, sh / height)
    fill = max(sw / width, sh / height)
    yield "stretch", sw / width, sh / height, 0.0, 0.0
    for name, k in (("fit", fit), ("fill", fill)):
        yield name, k, k, (sw - width * k) / 2, (sh - height * k) / 2


def render_placement(picture: Image.Image, kx, ky, ox, oy) -> np.ndarray:
    """The picture as the placement lays it on a black screen."""
    w, h = picture.size
    scaled = picture.resize((max(1, round(w * kx)), max(1, round(h * ky))), Image.BILINEAR)
    screen = Image.new("RGB", SCREEN)
    screen.paste(scaled, (round(ox), round(oy)))
    return rgb(screen)


def screen_mask(boxes, kx, ky, ox, oy) -> np.ndarray:
    """True inside the picture boxes mapped to the screen and widened by MARGIN."""
    mask = np.zeros((SCREEN[1], SCREEN[0]), dtype=bool)
    for left, top, right, bottom in boxes:
        x0 = max(0, int(left * kx + ox) - MARGIN)
        y0 = max(0, int(top * ky + oy) - MARGIN)
        x1 = min(SCREEN[0], int(right * kx + ox) + MARGIN + 1)
        y1 = min(SCREEN[1], int(bottom * ky + oy) + MARGIN + 1)
        mask[y0:y1, x0:x1] = True
    return mask


def is_splash(image: Image.Image) -> bool:
    """A lit square in the middle of a black screen."""
    a = rgb(image).sum(axis=2)
    h, w = a.shape
    corners = [a[:h // 8, :w // 8], a[:h // 8, -w // 8:], a[-h // 8:, :w // 8], a[-h // 8:, -w // 8:]]
    middle = a[h // 3:2 * h // 3, w // 3:2 * w // 3]
    return all(float((c > 30).mean()) < 0.01 for c in corners) and float((middle > 60).mean()) > 0.3


def lit_share(image: Image.Image) -> float:
    return float((rgb(image).sum(axis=2) > 60).mean())


class DemoStars(unittest.TestCase):
    def test_slash_s_shows_the_splash_then_the_demo(self):
        # The test build of the saver with the same demo holds the splash for a few seconds
        # before it reads the document: on a fast machine the read takes less time than a
        # screenshot, and the splash would only be seen by luck.
        log = HookLog()
        self.addCleanup(log.close)
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SHOW_HOOKS_SCR, "/s", env=log.env("hold-splash=3000"))
            s.wait_for_window("Glimmerforge")
            seen_splash = False
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline:
                shot = pixels(s, "start.png")
                if is_splash(shot):
                    seen_splash = True
                elif lit_share(shot) > 0.6:
                    break
                time.sleep(0.05)
            self.assertTrue(seen_splash, "the splash never showed")
            self.assertGreater(lit_share(pixels(s, "demo.png")), 0.6, "the demo picture never filled the screen")
            self.assertIsNone(white_box(pixels(s, "box.png")), "the error box appeared")
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)

    def test_stars_change_the_sky_and_nothing_else_changes_outside_the_sky_and_water(self):
        picture = Image.open(PICTURE).convert("RGB")
        boxes = regions()
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(STILL_DEMO_SCR, "/s")
            s.wait_for_window("Glimmerforge")
            self.assertTrue(wait_until(lambda: lit_share(pixels(s, "first.png")) > 0.6, timeout=30),
                            "the demo picture never filled the screen")
            time.sleep(1.5)  # past the fade-in
            shots = []
            for i in range(5):
                shots.append(rgb(pixels(s, f"shot{i}.png")))
                time.sleep(0.7)
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)

        # Where the picture lies: the placement whose rendering matches the first shot best
        # away from the moving parts.
        moving_boxes = [boxes["sky"], boxes["waterfall"], boxes["lake"]]
        best = None
        for name, kx, ky, ox, oy in placements(*picture.size):
            still = ~screen_mask(moving_boxes, kx, ky, ox, oy)
            error = float(np.abs(render_placement(picture, kx, ky, ox, oy) - shots[0]).sum(axis=2)[still].mean())
            if best is None or error < best[0]:
                best = (error, name, (kx, ky, ox, oy))
        error, name, place = best
        self.assertLess(error, 20, f"the screen does not show the demo picture (best: {name}, {error:.1f})")

        sky = screen_mask([boxes["sky"]], *place)
        outside = ~screen_mask(moving_boxes, *place)
        sky_changes = []
        for a, b in zip(shots, shots[1:]):
            changed = np.abs(a - b).sum(axis=2) > CHANGE
            sky_changes.append(int(changed[sky].sum()))
            ys, xs = np.nonzero(changed & outside)
            self.assertEqual(len(xs), 0, f"pixels changed outside the sky and water, e.g. at {list(zip(xs, ys))[:5]}")
        # Every pair of shots differs in the sky: stars flash and settle all the time.
        self.assertTrue(all(n > 20 for n in sky_changes), f"changed sky pixels per pair of shots: {sky_changes}")


if __name__ == "__main__":
    unittest.main()
