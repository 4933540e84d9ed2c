#!/usr/bin/env python3
"""Paints a gallery picture: a seaside cliff on a bright afternoon.

    seaside_cliff.py OUT.jpg [--regions OUT.txt] [--size WxH]

A pale blue sky with a few clouds, the sea out to a far horizon with the sun glittering
on it, and on the right a tall cliff with a grassy top from which a stream falls into the
surf. --regions writes "name left top right bottom" lines in pixels: sky, sea, glitter
(the sun's path on the water), cliff, cascade (the falling stream), cascade_flow (the
stream below its lip) and surf."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from painting import fbm1d, fbm2d, gradient, over, paint_main, ridge_mask, upscaled

SEED = 20261220


def paint(w, h):
    rng = np.random.default_rng(SEED)
    horizon = int(h * 0.46)
    ys = np.arange(h)[:, None] / h
    xs = np.arange(w)[None, :] / w
    sun_x = 0.34

    # The sky, paler towards the horizon, and heaped clouds along it.
    sky = gradient([(0.0, (60, 118, 196)), (0.30, (110, 164, 224)), (0.46, (200, 222, 238)), (1.0, (200, 222, 238))], h)
    img = np.repeat(sky[:, None, :], w, axis=1)
    cloud = upscaled(fbm2d(rng, h // 4, w // 4, octaves=6, base=4, stretch=(1.6, 0.5)), w, h)
    shape = np.clip(1 - np.abs(ys - 0.30) / 0.13, 0, 1) ** 0.7
    cover = np.clip((cloud * shape - 0.30) * 5.0, 0, 1)
    shade = np.clip((ys - 0.22) / 0.16, 0, 1)[..., None] * np.array([-40, -34, -20])
    img = over(img, np.array([252, 252, 252]) + shade, cover * 0.95)
    # The sea: deep blue far away, greener in the shallows, ruffled by small waves.
    rows = h - horizon
    t = np.linspace(0, 1, rows)[:, None]
    sea = np.stack([18 + 34 * t, 78 + 70 * t, 124 + 40 * t], axis=-1) * np.ones((1, w, 1))
    fine = np.concatenate([upscaled(fbm2d(rng, 60, w // 4, octaves=4, base=30, stretch=(0.5, 2.0)), w, 60)
                           for _ in range((rows + 59) // 60)])[:rows]
    broad = upscaled(fbm2d(rng, rows // 4, w // 4, octaves=4, base=4, stretch=(0.4, 2.0)), w, rows)
    waves = 0.6 * fine + 0.4 * broad
    sea = sea * (0.82 + 0.36 * waves[..., None])
    # The sun's glitter: bright flecks along a path that widens towards the viewer.
    path = np.exp(-((xs - sun_x) / (0.02 + 0.12 * t)) ** 2)
    flecks = np.clip((fine - 0.6) * 5, 0, 1) * path
    sea = over(sea, (255, 250, 228), np.clip(flecks * 1.2 + path * 0.12, 0, 1))
    img[horizon:] = sea
    img[horizon - 1:horizon + 1] = img[horizon - 1:horizon + 1] * 0.5 + np.array([210, 226, 236]) * 0.5

    # The cliff: a tall face on the right, its top edge rough, its face banded and shaded.
    col_x = np.arange(w) / w
    rise = np.clip((col_x - 0.56) / 0.08, 0, 1)
    rise = rise * rise * (3 - 2 * rise)
    top = h * (0.9 - rise * (0.62 + 0.04 * fbm1d(rng, w, 8, 0.55)))
    top[col_x < 0.56] = h + 10
    cliff = ridge_mask(top, h, 1.5)
    strata = upscaled(fbm2d(rng, h // 3, w // 3, octaves=6, base=8, stretch=(0.4, 2.5)), w, h)
    grit = upscaled(fbm2d(rng, h // 2, w // 2, octaves=5, base=60), w, h)
    cracks = upscaled(fbm2d(rng, h // 3, w // 3, octaves=5, base=20, stretch=(5.0, 0.25)), w, h)
    light = np.clip(1.2 - (col_x[None, :] - 0.58) * 1.4, 0.45, 1.2)
    rock = (0.5 + 0.45 * strata + 0.25 * grit - 0.35 * np.clip((cracks - 0.6) * 6, 0, 1)) * light
    rock = rock * (0.85 + 0.15 * np.sin(np.arange(h)[:, None] * 0.05 + strata * 10))
    rock_col = np.stack([rock * 132, rock * 120, rock * 108], axis=-1)
    # Grass along the top, hanging unevenly a little way down the face.
    below = np.arange(h)[:, None] - top[None, :]
    grass = np.clip((14 + 40 * grit - below) / 6, 0, 1)
    rock_col = over(rock_col, np.stack([54 + 50 * grit, 112 + 60 * grit, 40 + 20 * grit], axis=-1), grass)
    img = over(img, rock_col, cliff)

    # The stream falls from a notch in the top into the sea.
    fall_c = int(w * 0.70)
    fall_top = int(top[fall_c]) + 6
    fall_w = 34
    yy = np.arange(h)[:, None]
    spread = 1 + 0.8 * np.clip((yy - fall_top) / (h - fall_top), 0, 1)
    across = np.clip(1 - np.abs((np.arange(w)[None, :] - fall_c) / (fall_w / 2 * spread)), 0, 1) ** 0.6
    streaks = upscaled(fbm2d(rng, h // 2, w // 2, octaves=5, base=5, stretch=(30.0, 0.05)), w, h)
    surf_y = int(h * 0.93)
    falling = (yy >= fall_top) & (yy < surf_y)
    # Wet dark rock either side of the water.
    wet = np.clip(1 - np.abs((np.arange(w)[None, :] - fall_c) / (fall_w * 1.4 * spread)), 0, 1) * falling
    img = img * (1 - 0.35 * wet[..., None])
    water = across * falling * (0.4 + 0.6 * streaks)
    img = over(img, np.stack([196 + 56 * streaks, 216 + 36 * streaks, 232 + 22 * streaks], axis=-1), np.clip(water, 0, 1))

    # Surf where the cliff meets the sea, and spray at the foot of the fall.
    foot = np.clip((col_x[None, :] - 0.55) * 8, 0, 1)
    foam = upscaled(fbm2d(rng, h // 3, w // 3, octaves=5, base=14), w, h)
    band = np.exp(-((yy - surf_y) / (h * 0.025)) ** 2)
    img = over(img, (240, 246, 250), np.clip(band * foot * (0.4 + 0.8 * foam), 0, 1))
    spray = np.exp(-((np.arange(w)[None, :] - fall_c) / 70.0) ** 2 - ((yy - surf_y) / 40.0) ** 2)
    img = over(img, (236, 242, 248), np.clip(spray * (0.5 + 0.5 * foam), 0, 1) * 0.9)

    # Gulls, a few strokes in the sky.
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    for _ in range(7):
        gx, gy, s = rng.uniform(0.1, 0.5) * w, rng.uniform(0.08, 0.3) * h, rng.uniform(8, 16)
        d.line([(gx - s, gy - s * 0.3), (gx, gy), (gx + s, gy - s * 0.3)], fill=255, width=2)
    img = over(img, (70, 74, 90), np.asarray(layer.filter(ImageFilter.GaussianBlur(0.6)), float) / 255)

    cliff_left = int(w * 0.56)
    regions = {
        "sky": (0, 0, cliff_left, horizon - 4),
        "sea": (0, horizon + 4, cliff_left, h),
        "glitter": (int(w * (sun_x - 0.12)), horizon + 4, int(w * (sun_x + 0.12)), h),
        "cliff": (cliff_left, int(top.min()), w, surf_y),
        "cascade": (fall_c - fall_w, fall_top, fall_c + fall_w, surf_y),
        # The falling water below its lip, where an effect may slide the water down
        # without carrying the sky over the rim.
        "cascade_flow": (fall_c - fall_w, fall_top + 40, fall_c + fall_w, surf_y),
        "surf": (cliff_left, surf_y - 40, w, h),
    }
    return np.clip(img, 0, 255).astype(np.uint8), regions


if __name__ == "__main__":
    paint_main(paint)
