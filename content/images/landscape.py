#!/usr/bin/env python3
"""Paints the demo picture: a mountain lake at dusk with a waterfall.

    landscape.py OUT.jpg [--regions OUT.txt] [--size WxH]

The upper part of the sky is kept clear and dark (room for twinkling stars), and the
waterfall falls down a cliff on the right into the lake (room for a waterfall brush).
--regions writes those two rectangles, in pixels, as "name left top right bottom" lines
for the demo document's composer. Everything is drawn from a fixed seed, so every build
gives the same bytes."""
import argparse
import math

import numpy as np
from PIL import Image, ImageFilter

from painting import draw_grass, draw_trees, fbm1d, fbm2d, gradient, lerp, over, ridge_mask, ridged1d

SEED = 20261218


def paint(w, h):
    rng = np.random.default_rng(SEED)
    horizon = int(h * 0.64)
    ys = np.arange(h)[:, None] / h
    xs = np.arange(w)[None, :] / w
    col_x = np.arange(w) / w
    sun_x, sun_y = 0.30, 0.60

    # Sky: deep night blue at the top (kept clear for stars), through violet to a warm
    # glow at the horizon where the sun has just set.
    sky_cols = gradient([(0.0, (6, 10, 32)), (0.18, (14, 22, 62)), (0.32, (40, 46, 108)),
                         (0.43, (120, 82, 128)), (0.52, (214, 122, 108)), (0.58, (250, 170, 110)),
                         (0.64, (255, 206, 140)), (1.0, (255, 214, 160))], h)
    img = np.repeat(sky_cols[:, None, :], w, axis=1)
    dist = np.sqrt(((xs - sun_x) * 1.5) ** 2 + ((ys - sun_y) * 2.4) ** 2)
    img = over(img, (255, 200, 130), np.clip(0.9 * np.exp(-dist * 4.5), 0, 1))
    img = over(img, (255, 244, 210), np.clip(1.3 * np.exp(-dist * 22), 0, 1))

    # Wisps of cloud in a band below the clear upper sky, lit from below.
    cloud = fbm2d(rng, h, w, octaves=7, base=3, stretch=(5.0, 0.8))
    band = np.clip(1 - np.abs(ys - 0.37) / 0.075, 0, 1) ** 1.2
    cover = np.clip((cloud - 0.52) * 3.2, 0, 1) * band
    lit = np.clip((ys - 0.30) / 0.12, 0, 1) * (0.6 + 0.4 * np.exp(-np.abs(xs - sun_x) * 2.5))
    cloud_col = np.stack([lerp(60, 255, lit), lerp(54, 150, lit), lerp(100, 130, lit)], axis=-1)
    img = over(img, np.broadcast_to(cloud_col, (h, w, 3)), cover * 0.8)

    # A few faint stars high up; the twinkling ones are the show's own.
    star_zone = int(h * 0.28)
    for _ in range(300):
        x, y = int(rng.uniform(0, w)), int(rng.uniform(0, star_zone))
        b = rng.uniform(0.1, 0.55) * (1 - y / star_zone) ** 0.7
        img[y, x] = img[y, x] * (1 - b) + np.array([235, 235, 255]) * b

    # Mountain ranges, far to near, with a valley where the sun went down.
    valley = 1 - 0.75 * np.exp(-((col_x - sun_x) / 0.09) ** 2)
    ranges = [
        # base, height, colour, haze, snow line (fraction of the height) or None
        (0.545, 0.25, (118, 92, 138), 0.50, 0.62),
        (0.585, 0.17, (78, 62, 104), 0.30, None),
        (0.625, 0.08, (40, 36, 66), 0.12, None),
    ]
    for base, height, col, haze, snow in ranges:
        r = ridged1d(rng, w, 9, 3 + rng.uniform(0, 2))
        r = (r - r.min()) / (r.max() - r.min())
        ridge = (base - height * r ** 1.4 * valley) * h
        mask = ridge_mask(ridge, h)
        mask[horizon:, :] = 0
        smooth = np.convolve(np.pad(ridge, 60, mode="edge"), np.ones(121) / 121, mode="same")[60:-60]
        below = np.arange(h)[:, None] - smooth[None, :]
        depth = np.clip(below / (h * height + 1), 0, 1)
        rock = fbm2d(rng, h, w, octaves=6, base=16) - 0.5
        # Slopes nearer the sun catch more of its afterglow.
        facing = (0.35 + 0.65 * np.exp(-np.abs(col_x - sun_x) * 2.2))[None, :]
        shade = np.asarray(col, float)[None, None, :] * (0.85 + 0.35 * facing[..., None] + 0.3 * rock[..., None]
                                                         - 0.2 * depth[..., None])
        if snow is not None:
            snow_line = (base - height * snow) * h + rock * h * 0.06
            snowy = np.clip((snow_line - np.arange(h)[:, None]) / (h * 0.01), 0, 1)
            shade = over(shade, np.array([255, 200, 196]) * (0.7 + 0.3 * facing[..., None]), snowy * 0.75)
        hazed = shade * (1 - haze) + np.asarray((250, 170, 150), float) * haze * (1 - depth[..., None] * 0.4)
        img = over(img, hazed, mask)

    # The near mountain on the right: its face drops straight into the lake and the
    # waterfall pours from a notch in its rim.
    fall_l, fall_r = int(w * 0.705), int(w * 0.742)
    fall_c = (fall_l + fall_r) / 2
    rise = np.clip((col_x - 0.55) / 0.12, 0, 1)
    rise = rise * rise * (3 - 2 * rise)
    top = h * (horizon / h - rise * (0.25 + 0.05 * ridged1d(rng, w, 8, 6)) - 0.07 * np.clip((col_x - 0.76) / 0.24, 0, 1))
    notch = np.exp(-((np.arange(w) - fall_c) / (w * 0.018)) ** 2)
    top = top + notch * h * 0.03
    top[col_x < 0.55] = h
    cliff_mask = ridge_mask(top, h, 1.5)
    cliff_mask[horizon + 3:, :] = 0
    strata = fbm2d(rng, h, w, octaves=7, base=10, stretch=(0.35, 2.0))
    cracks = fbm2d(rng, h, w, octaves=5, base=30, stretch=(4.0, 0.3))
    face_light = np.clip(1.2 - rise * 1.0, 0.2, 1.0)[None, :] * np.clip(1 - (col_x[None, :] - 0.62) * 1.5, 0.3, 1)
    ledges = 0.5 + 0.5 * np.sin(np.arange(h)[:, None] * 0.11 + strata * 9)
    rock = 0.45 + 0.45 * strata + 0.18 * ledges - 0.15 * np.clip((cracks - 0.58) * 8, 0, 1)
    grain = fbm2d(rng, h, w, octaves=3, base=90) - 0.5
    rock = rock * (1 + 0.35 * grain)
    rock_col = np.stack([rock * (34 + 40 * face_light), rock * (30 + 30 * face_light),
                         rock * (46 + 26 * face_light)], axis=-1)
    rim = np.exp(-np.clip(np.arange(h)[:, None] - top[None, :], 0, None) / 5.0) * 0.6
    rock_col = over(rock_col, (230, 150, 120), rim * face_light)
    img = over(img, rock_col, cliff_mask)
    draw_trees(img, rng, w, h, [(int(w * 0.60), fall_l - 6), (fall_r + 6, int(w * 1.01))], top + 2, 0.055,
               (14, 18, 28), density=0.45, min_height=0.2)

    # The falling water: bright, streaked, widening a little as it falls.
    fall_top = int(top[int(fall_c)]) + 2
    streaks = fbm2d(rng, h, w, octaves=6, base=5, stretch=(40.0, 0.03))
    yy = np.arange(h)[:, None]
    spread = 1 + 0.5 * np.clip((yy - fall_top) / (horizon - fall_top), 0, 1)
    fx = (np.arange(w)[None, :] - fall_c) / ((fall_r - fall_l) / 2 * spread)
    across = np.clip(1 - np.abs(fx), 0, 1) ** 0.5
    lip = top[None, :] + 3  # the water pours over the rim of the notch
    down = ((yy >= lip) & (yy < horizon)).astype(float)
    water = across * down * (0.45 + 0.55 * streaks)
    water_col = np.stack([170 + 80 * streaks, 190 + 60 * streaks, 220 + 35 * streaks], axis=-1)
    img = over(img, water_col, np.clip(water * 1.1, 0, 1))
    # Spray and mist where it meets the lake.
    mist = np.exp(-((np.arange(w)[None, :] - fall_c) / (w * 0.045)) ** 2 - ((yy - horizon) / (h * 0.04)) ** 2)
    mist_noise = fbm2d(rng, h, w, octaves=5, base=12)
    img = over(img, (220, 220, 238), np.clip(mist * (0.5 + 0.5 * mist_noise) * 0.85, 0, 1))

    # Pines along the far shore, left of the mountain.
    shore = np.full(w, horizon - 1.0)
    draw_trees(img, rng, w, h, [(0, int(w * 0.22)), (int(w * 0.40), int(w * 0.58))], shore, 0.028,
               (24, 22, 40), density=0.6, min_height=0.3)

    # The lake mirrors everything above it, rippled, darker and bluer with depth.
    above = img[:horizon].copy()
    rows = h - horizon
    reflect = np.zeros((rows, w, 3))
    wobble = fbm1d(rng, rows * 4, 9, 0.6)
    for r in range(rows):
        t = r / rows
        src = max(0, horizon - 1 - int(r * 1.0))
        shift = int(wobble[r * 4] * (2 + 30 * t) + math.sin(r * 0.7 + t * 9) * (1 + 4 * t))
        reflect[r] = np.roll(above[src], shift, axis=0)
    tone = np.linspace(0.78, 0.42, rows)[:, None, None]
    reflect = reflect * tone + np.array([4, 12, 26]) * np.linspace(0.5, 1.5, rows)[:, None, None]
    reflect = np.asarray(Image.fromarray(np.clip(reflect, 0, 255).astype(np.uint8))
                         .filter(ImageFilter.GaussianBlur(1.0)), float)
    # The sun's path: short bright strokes, denser and longer toward the viewer.
    glints = np.zeros((rows, w))
    for _ in range(700):
        r = int(rng.uniform(0, 1) ** 1.3 * rows)
        t = r / rows
        cx_g = rng.normal(sun_x * w, w * (0.015 + 0.06 * t))
        length = int(3 + rng.uniform(0, 1) * (4 + 50 * t))
        x0 = int(cx_g - length / 2)
        glints[r, max(0, x0):max(0, min(w, x0 + length))] += rng.uniform(0.25, 0.8) * (1 - 0.5 * t)
    glints = np.asarray(Image.fromarray(np.clip(glints * 255, 0, 255).astype(np.uint8))
                        .filter(ImageFilter.GaussianBlur(0.7)), float) / 255
    reflect = over(reflect, (255, 222, 170), np.clip(glints * 1.4, 0, 1))
    img[horizon:] = reflect
    # Foam spreading from the plunge pool.
    pool = np.exp(-((np.arange(w)[None, :] - fall_c) / (w * 0.055)) ** 2
                  - ((np.arange(rows)[:, None] - 4) / (h * 0.018)) ** 2)
    foam = fbm2d(rng, rows, w, octaves=5, base=20, stretch=(3.0, 0.5))
    img[horizon:] = over(img[horizon:], (210, 214, 232), np.clip(pool * (0.3 + 0.7 * foam), 0, 1) * 0.75)

    # Foreground: a rocky bank at the bottom left with tall pines, more pines at the right.
    bank = (0.87 + 0.03 * fbm1d(rng, w, 9, 0.6)) * h + np.clip((col_x - 0.24) / 0.2, 0, 1) ** 1.5 * h * 0.2
    bank_mask = ridge_mask(bank, h, 1.5)
    grit = fbm2d(rng, h, w, octaves=7, base=24)
    top_light = np.exp(-np.clip(np.arange(h)[:, None] - bank[None, :], 0, None) / 6.0)
    bank_col = np.stack([12 + 24 * grit, 14 + 22 * grit, 22 + 26 * grit], axis=-1)
    bank_col = over(bank_col, (120, 80, 70), top_light * 0.5)
    img = over(img, bank_col, bank_mask)
    draw_grass(img, rng, w, h, bank, int(w * 0.44), (9, 11, 16))
    draw_trees(img, rng, w, h, [(-int(w * 0.01), int(w * 0.14))], bank - 3, 0.34, (7, 9, 15), density=1.0,
               min_height=0.45)
    draw_trees(img, rng, w, h, [(int(w * 0.945), int(w * 1.03))], np.full(w, float(h) + 12), 0.5,
               (6, 8, 13), density=1.0, min_height=0.7)

    # Vignette.
    v = 1 - 0.32 * (((xs - 0.5) * 1.15) ** 2 + ((ys - 0.45) * 1.35) ** 2)
    img = img * v[..., None]
    return np.clip(img, 0, 255).astype(np.uint8), horizon, (fall_l, fall_top, fall_r, horizon), star_zone


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--regions")
    ap.add_argument("--size", default="1920x1080")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    pixels, horizon, fall, star_zone = paint(w, h)
    Image.fromarray(pixels).save(args.out, "JPEG", quality=90, optimize=True, progressive=False)
    if args.regions:
        with open(args.regions, "w") as f:
            f.write(f"sky 0 0 {w} {star_zone}\n")
            f.write("waterfall %d %d %d %d\n" % fall)
            f.write(f"lake 0 {horizon} {w} {h}\n")


if __name__ == "__main__":
    main()
