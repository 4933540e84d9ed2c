"""The gallery: every slide of zentavo_gallery.scr plays without an error box, animates
inside the areas of its objects, and leaves the rest of its picture as the bare picture.

The slides come from the composer's summary of the gallery (ZV_GALLERY_SUMMARY): a family
that adds its slide to tests/gallery/slides is checked here without an edit. Each slide is
looked at on its own: the test build holds the slide a file names (ZV_TEST_SLIDE_FILE),
so a session steps through its share of the slides, and a few sessions share them out in
parallel. The gallery's slides have a still camera, so the picture fills the screen the
same way on every frame (aspect kept, centred, cut), and any pixel that changes between two
screenshots was changed by an object. The last screenshot of each slide is kept in
ZV_GALLERY_SHOTS for people to look at."""
import json
import os
import re
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, TEST_BIN, HookLog, wait_until  # noqa: E402

GALLERY_SCR = TEST_BIN / "gallery" / "zentavo_gallery.scr"
SUMMARY = Path(os.environ["ZV_GALLERY_SUMMARY"])
SHOTS = Path(os.environ.get("ZV_GALLERY_SHOTS", tempfile.mkdtemp(prefix="zv-gallery-")))
SCREEN_W, SCREEN_H = DESKTOP[0].width, DESKTOP[0].height
# Sessions that share the slides out; each runs the saver, which renders on every core.
SESSIONS = 3
# A pixel has changed when its red, green and blue differ by more than this in sum; the
# frames of a still picture are the same to the pixel, so the bar only has to clear the
# noise of nothing at all.
CHANGE = 24
# Screen pixels around an object's area that it may still reach: linear filtering, and
# sprites centred on points near an area's edge.
MARGIN = 24
# Away from the objects the screen is the picture as Wine's decoder and the device's
# filtering draw it: close to the test's own resampling of the picture, not equal to it.
BARE_PICTURE_DIFFERENCE = 14
# Screenshots of a slide: at least this many, a little apart, and more while its objects
# have not yet been seen to move (a loaded machine can draw a frame a second), for at most
# ANIMATION_WAIT seconds.
LEAST_SHOTS = 3
SHOT_INTERVAL = 0.3
ANIMATION_WAIT = 6.0
# A slide that covers the whole screen (a picture light) has arrived once this share of the
# screen differs from the screen when the show said it held it; the wait is bounded,
# as the screen may already have been showing it then.
ARRIVAL_CHANGE = 0.25
ARRIVAL_WAIT = 5.0


def rgb(image: Image.Image) -> np.ndarray:
    return np.asarray(image.convert("RGB"), dtype=np.int32)


def changed_share(before: np.ndarray, after: np.ndarray) -> float:
    return float((np.abs(after - before).sum(axis=2) > CHANGE).mean())


def placement(picture_w: int, picture_h: int):
    """Scale and offset of a picture that fills the screen (aspect kept, centred, cut)."""
    scale = max(SCREEN_W / picture_w, SCREEN_H / picture_h)
    return scale, (SCREEN_W - picture_w * scale) / 2, (SCREEN_H - picture_h * scale) / 2


def area_mask(areas, scale, ox, oy, margin) -> np.ndarray:
    mask = np.zeros((SCREEN_H, SCREEN_W), dtype=bool)
    for left, top, right, bottom in areas:
        x0 = max(0, int(np.floor(left * scale + ox)) - margin)
        y0 = max(0, int(np.floor(top * scale + oy)) - margin)
        x1 = min(SCREEN_W, int(np.ceil(right * scale + ox)) + margin)
        y1 = min(SCREEN_H, int(np.ceil(bottom * scale + oy)) + margin)
        mask[y0:y1, x0:x1] = True
    return mask


def bare_picture(path: str, scale, ox, oy) -> np.ndarray:
    picture = Image.open(path).convert("RGB")
    w, h = round(picture.size[0] * scale), round(picture.size[1] * scale)
    x0, y0 = round(-ox), round(-oy)
    return rgb(picture.resize((w, h), Image.BILINEAR))[y0:y0 + SCREEN_H, x0:x0 + SCREEN_W]


def shot_name(index: int, name: str) -> str:
    return f"{index:02d}_{re.sub(r'[^A-Za-z0-9]+', '_', name).strip('_').lower()}.png"


def hold(slide_file: Path, index: int) -> None:
    """Names the slide the show is to hold (written whole, then moved into place)."""
    part = slide_file.with_suffix(".part")
    part.write_text(str(index))
    part.replace(slide_file)


class Look:
    """What one slide showed: its screenshots, and what went wrong in the session."""

    def __init__(self, slide):
        self.slide = slide
        self.shots: list[np.ndarray] = []
        self.changed = np.zeros((SCREEN_H, SCREEN_W), dtype=bool)  # where a later shot differs from the first
        self.frame = None
        self.problem = ""

    def add(self, shot: np.ndarray) -> None:
        if self.shots:
            self.changed |= np.abs(shot - self.shots[0]).sum(axis=2) > CHANGE
        self.shots.append(shot)

    def animates(self) -> bool:
        return int(self.changed[self.frame.inside].sum()) > self.frame.least_movement()


def screenshot(session) -> np.ndarray:
    return rgb(session.grab())


class Frame:
    """Where a slide's picture lies on the screen, and where its objects may draw."""

    def __init__(self, slide):
        self.scale, self.ox, self.oy = placement(*slide["picture_size"])
        areas = [a for o in slide["objects"] for a in o["areas"]]
        full = np.ones((SCREEN_H, SCREEN_W), bool)
        self.inside = area_mask(areas, self.scale, self.ox, self.oy, 0) if areas else full
        self.outside = ~area_mask(areas, self.scale, self.ox, self.oy, MARGIN) if areas else ~full
        self.bare = bare_picture(slide["picture_file"], self.scale, self.ox, self.oy)

    def least_movement(self) -> int:
        """Changed pixels inside the areas that count as the slide animating."""
        return max(20, int(self.inside.sum()) // 2000)

    def bare_difference(self, shot: np.ndarray) -> float:
        """How far the screen is from the bare picture away from the objects (0 when they
        cover everything)."""
        if not self.outside.any():
            return 0.0
        return float(np.abs(shot - self.bare).sum(axis=2)[self.outside].mean())


def look_at(slides, looks: dict, errors: list) -> None:
    """Runs the gallery once and looks at each of `slides` in turn (one thread's share)."""
    log = HookLog()
    slide_file = Path(tempfile.mkdtemp(prefix="zv-gallery-slide-")) / "slide.txt"
    hold(slide_file, slides[0]["index"])
    env = {**log.env(), "ZV_TEST_SLIDE_FILE": "Z:" + str(slide_file).replace("/", "\\")}
    try:
        # A prefix of its own: in a shared one the savers take the activation from each
        # other, and a full-screen saver that loses it ends.
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(GALLERY_SCR, "/s", env=env)
            s.wait_for_window("Glimmerforge", timeout=60)
            for slide in slides:
                look = looks[slide["index"]] = Look(slide)
                frame = look.frame = Frame(slide)
                hold(slide_file, slide["index"])
                step = f"holding slide {slide['index']}"
                if not wait_until(lambda: step in log.steps(), timeout=30):
                    look.problem = f"the show never held slide {slide['index']}; noted {log.steps()[-5:]}"
                    continue
                # The slide is on the screen once the screen away from its objects is its
                # picture (the screen lags the presented frame by up to half a second); a
                # slide that covers the whole screen is there once most of the screen has
                # changed from what it was.
                deadline = time.monotonic() + 20
                shot = screenshot(s)
                if frame.outside.any():
                    while frame.bare_difference(shot) >= BARE_PICTURE_DIFFERENCE and time.monotonic() < deadline:
                        time.sleep(0.2)
                        shot = screenshot(s)
                else:
                    earlier, deadline = shot, time.monotonic() + ARRIVAL_WAIT
                    while changed_share(earlier, shot) < ARRIVAL_CHANGE and time.monotonic() < deadline:
                        time.sleep(0.2)
                        shot = screenshot(s)
                time.sleep(0.3)  # its objects' first frames
                started = time.monotonic()
                look.add(screenshot(s))
                while len(look.shots) < LEAST_SHOTS or (
                        not look.animates() and time.monotonic() - started < ANIMATION_WAIT):
                    time.sleep(SHOT_INTERVAL)
                    look.add(screenshot(s))
                Image.fromarray(look.shots[-1].astype(np.uint8)).save(SHOTS / shot_name(slide["index"], slide["name"]))
                if any(step.startswith("error box") for step in log.steps()):
                    look.problem = "the error box appeared"
                if not run.running():
                    look.problem = "the saver ended"
                    break
            s.key("space")
            code = run.wait(timeout=30)
            if code != 0:
                errors.append(f"the gallery ended with {code}")
    except Exception as e:  # noqa: BLE001 - reported with the slides it concerned
        errors.append(f"slides {[sl['index'] for sl in slides]}: {e}")
    finally:
        log.close()


class Gallery(unittest.TestCase):
    def test_every_slide_animates_in_its_area_and_nowhere_else(self):
        slides = json.loads(SUMMARY.read_text())["slides"]
        self.assertTrue(slides, "the gallery has no slides")
        SHOTS.mkdir(parents=True, exist_ok=True)
        for old in SHOTS.glob("*.png"):
            old.unlink()
        sessions = max(1, min(SESSIONS, len(slides) // 2))
        shares = [slides[i::sessions] for i in range(sessions)]
        looks: dict = {}
        errors: list = []
        threads = [threading.Thread(target=look_at, args=(share, looks, errors)) for share in shares]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])

        for slide in slides:
            with self.subTest(slide=slide["name"]):
                self.check(slide, looks.get(slide["index"]))

    def check(self, slide, look):
        self.assertIsNotNone(look, "the slide was never shown")
        self.assertEqual(look.problem, "")
        self.assertEqual(slide["camera"], "still", "a gallery slide keeps its camera still")
        frame = look.frame
        self.assertGreaterEqual(len(look.shots), LEAST_SHOTS)
        self.assertLess(frame.bare_difference(look.shots[0]), BARE_PICTURE_DIFFERENCE,
                        "away from its objects the screen is not the bare picture")
        self.assertTrue(look.animates(),
                        f"the slide does not animate inside its objects' areas in {len(look.shots)} screenshots")
        outside = int(look.changed[frame.outside].sum())
        self.assertEqual(outside, 0, f"{outside} pixels changed outside its objects' areas")


if __name__ == "__main__":
    unittest.main()
