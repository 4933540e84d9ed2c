"""The living demo: the shipped saver plays the demo picture, whose waterfall flows.

The demo's camera moves the whole picture, which would hide where the effects draw. So the
places are checked on a test build that plays the same picture, effect and settings under
a still camera (zentavo_still_demo.scr): with the camera still the picture is fitted to the
screen once, every pixel outside the effects stays the same from frame to frame, and the
picture's regions file says where the effects may change pixels. The water must change
inside the waterfall rectangle, and nothing may change outside the waterfall and the sky
(the sky has effects of its own). The fitted placement is checked against the picture
itself before any region is trusted."""
import os
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, SCR, TEST_BIN, pixels, wait_until, white_box  # noqa: E402

STILL_DEMO_SCR = TEST_BIN / "zentavo_still_demo.scr"
CONTENT = Path(os.environ.get("ZV_CONTENT_DIR", SCR.parent.parent / "content" / "made"))
PICTURE = CONTENT / "demo_landscape.jpg"
REGIONS = CONTENT / "demo_landscape_regions.txt"
SCREEN_W, SCREEN_H = DESKTOP[0].width, DESKTOP[0].height
# Linear filtering and the effect's ripples reach a few pixels past a region's edge.
MARGIN = 4
# A star is drawn on a quad centred on its point, so its halo reaches past the sky's edge.
# The stars nearest the horizon are the fine dust, 14 picture pixels wide and up to 1.5
# times that while they flash: about 10 screen pixels below the sky (the larger stars
# keep higher up).
SKY_MARGIN = 12


def rgb(image):
    return np.asarray(image.convert("RGB"), dtype=np.int32)


def lit_share(image) -> float:
    return float((rgb(image).sum(axis=2) > 60).mean())


def read_regions():
    regions = {}
    for line in REGIONS.read_text().splitlines():
        parts = line.split()
        if len(parts) == 5:
            regions[parts[0]] = tuple(float(v) for v in parts[1:])
    return regions


def fitted_placement(picture_w, picture_h):
    """Scale and offset of a picture that fills the screen (aspect kept, centred, cut)."""
    scale = max(SCREEN_W / picture_w, SCREEN_H / picture_h)
    return scale, (SCREEN_W - picture_w * scale) / 2, (SCREEN_H - picture_h * scale) / 2


def screen_mask(rect, scale, ox, oy, margin=0):
    left, top, right, bottom = rect
    mask = np.zeros((SCREEN_H, SCREEN_W), dtype=bool)
    x0 = max(0, int(np.floor(left * scale + ox)) - margin)
    y0 = max(0, int(np.floor(top * scale + oy)) - margin)
    x1 = min(SCREEN_W, int(np.ceil(right * scale + ox)) + margin)
    y1 = min(SCREEN_H, int(np.ceil(bottom * scale + oy)) + margin)
    mask[y0:y1, x0:x1] = True
    return mask


class LivingDemo(unittest.TestCase):
    def test_the_shipped_saver_plays_the_demo(self):
        # The splash before it is on screen only while the document is read, too short for
        # a screenshot to catch on a busy machine: test_demo_stars.py holds it to see it.
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SCR, "/s")
            s.wait_for_window("Glimmerforge")
            self.assertTrue(wait_until(lambda: lit_share(pixels(s, "demo.png")) > 0.6, timeout=30),
                            "the demo picture never filled the screen")
            self.assertIsNone(white_box(pixels(s, "box.png")), "the error box appeared")
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)

    def test_the_water_flows_and_nothing_else_changes_but_the_sky(self):
        regions = read_regions()
        picture = Image.open(PICTURE)
        scale, ox, oy = fitted_placement(*picture.size)
        water = screen_mask(regions["waterfall"], scale, ox, oy)
        may_change = (screen_mask(regions["waterfall"], scale, ox, oy, MARGIN)
                      | screen_mask(regions["sky"], scale, ox, oy, SKY_MARGIN))
        shots = []
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(STILL_DEMO_SCR, "/s")
            s.wait_for_window("Glimmerforge")
            self.assertTrue(wait_until(lambda: lit_share(pixels(s, "first.png")) > 0.6, timeout=30),
                            "the demo picture never filled the screen")
            time.sleep(1.5)  # past the slide's fade-in
            for i in range(4):
                shots.append(rgb(pixels(s, f"t{i}.png")))
                time.sleep(0.7)
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)

        # The placement the regions are mapped with: the picture, fitted the same way,
        # matches the screen away from the effects.
        w, h = round(picture.size[0] * scale), round(picture.size[1] * scale)
        x0, y0 = round(-ox), round(-oy)
        fitted = rgb(picture.resize((w, h), Image.BILINEAR))[y0:y0 + SCREEN_H, x0:x0 + SCREEN_W]
        still = ~may_change
        self.assertLess(np.abs(shots[0] - fitted).sum(axis=2)[still].mean(), 12,
                        "the picture is not where the regions are mapped to")

        flowed = []
        for i in range(1, len(shots)):
            change = np.abs(shots[i] - shots[0]).sum(axis=2)
            # Away from the effects the frames are the same picture drawn the same way: any
            # change there is a fault, so the bar is low; the water ripples well above it.
            moved = change > 6
            flowed.append(float(moved[water].mean()))
            self.assertGreater(flowed[-1], 0.02, f"the water stood still by shot {i}")
            self.assertEqual(int(moved[still].sum()), 0,
                             f"shot {i} changed {int(moved[still].sum())} pixels outside the water and the sky")
        # The layers repeat, so a shot can fall close to an earlier phase on a busy machine
        # whose frames come unevenly; over the run the water must have moved well.
        self.assertGreater(max(flowed), 0.15, f"the water hardly flowed: {flowed}")


if __name__ == "__main__":
    unittest.main()
