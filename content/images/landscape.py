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
from PIL import Image, ImageDraw, ImageFilter

SEED = 20261218


def fbm1d(rng, n, octaves=7, persistence=0.5):
    """Fractal noise along one axis, -1..1."""
    out = np.zeros(n)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        points = 2 ** (o + 2) + 1
        knots = rng.uniform(-1, 1, points)
        xs = np.linspace(0, points - 1, n)
        i = np.floor(xs).astype(int).clip(0, points - 2)
        t = xs - i
        t = t * t * (3 - 2 * t)
        out += amp * (knots[i] * (1 - t) + knots[i + 1] * t)
        total += amp
        amp *= persistence
    return out / total


def fbm2d(rng, h, w, octaves=6, base=4, persistence=0.5, stretch=(1.0, 1.0)):
    """Value-noise fBm over an image, 0..1. stretch scales the cell size per axis (y, x)."""
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cells_y = max(2, int(base * 2 ** o / stretch[0]) + 1)
        cells_x = max(2, int(base * 2 ** o / stretch[1]) + 1)
        grid = rng.uniform(0, 1, (cells_y + 1, cells_x + 1))
        ys = np.linspace(0, cells_y, h)
        xs = np.linspace(0, cells_x, w)
        yi = np.floor(ys).astype(int).clip(0, cells_y - 1)
        xi = np.floor(xs).astype(int).clip(0, cells_x - 1)
        ty = ys - yi
        tx = xs - xi
        ty = (ty * ty * (3 - 2 * ty))[:, None]
        tx = (tx * tx * (3 - 2 * tx))[None, :]
        a = grid[yi][:, xi]
        b = grid[yi][:, xi + 1]
        c = grid[yi + 1][:, xi]
        d = grid[yi + 1][:, xi + 1]
        out += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
        total += amp
        amp *= persistence
    return out / total


def lerp(a, b, t):
    return a + (b - a) * t


def gradient(stops, n):
    """Colours (n, 3) along stops [(pos, (r, g, b)), ...]."""
    pos = np.array([p for p, _ in stops])
    cols = np.array([c for _, c in stops], dtype=float)
    t = np.linspace(0, 1, n)
    return np.stack([np.interp(t, pos, cols[:, k]) for k in range(3)], axis=1)


def over(img, color, alpha):
    """Blends a colour (or colour image) over img with a per-pixel alpha 0..1."""
    a = alpha[..., None]
    return img * (1 - a) + np.asarray(color, dtype=float) * a


def ridge_mask(ridge, h, soft=1.5):
    ys = np.arange(h)[:, None]
    return np.clip((ys - ridge[None, :]) / soft + 0.5, 0, 1)


def paint(w, h):
    rng = np.random.default_rng(SEED)
    horizon = int(h * 0.63)
    ys = np.arange(h)[:, None] / h
    xs = np.arange(w)[None, :] / w

    # Sky: deep night blue at the top, through violet to a warm glow at the horizon.
    sky_cols = gradient([(0.0, (8, 12, 38)), (0.22, (18, 28, 72)), (0.42, (62, 58, 120)),
                         (0.53, (168, 98, 122)), (0.59, (238, 150, 104)), (0.63, (255, 196, 128)),
                         (1.0, (255, 210, 150))], h)
    img = np.repeat(sky_cols[:, None, :], w, axis=1)
    sun_x, sun_y = 0.34, 0.625
    dist = np.sqrt(((xs - sun_x) * 1.6) ** 2 + ((ys - sun_y) * 2.6) ** 2)
    img = over(img, (255, 214, 150), np.clip(0.85 * np.exp(-dist * 5.5), 0, 1))
    img = over(img, (255, 240, 200), np.clip(np.exp(-dist * 30), 0, 1))

    # Clouds only in a band above the horizon, lit from below by the set sun.
    cloud = fbm2d(rng, h, w, octaves=6, base=3, stretch=(3.5, 1.0))
    band = np.clip(1 - np.abs(ys - 0.47) / 0.09, 0, 1) ** 1.5
    cover = np.clip((cloud - 0.5) * 4.0, 0, 1) * band
    lit = np.clip((ys - 0.40) / 0.15, 0, 1)
    cloud_col = np.stack([lerp(70, 250, lit), lerp(60, 150, lit), lerp(110, 140, lit)], axis=-1)
    cloud_col = np.broadcast_to(cloud_col, (h, w, 3))
    img = over(img, cloud_col, cover * 0.85)

    # A few faint stars high up; the twinkling ones are the show's own.
    star_zone = int(h * 0.3)
    for _ in range(260):
        x, y = int(rng.uniform(0, w)), int(rng.uniform(0, star_zone) ** 1.0)
        fade = 1 - y / star_zone
        b = rng.uniform(0.15, 0.6) * fade
        img[y, x] = img[y, x] * (1 - b) + np.array([235, 235, 255]) * b

    # Mountain ranges, far to near, fading into the haze.
    ranges = [
        (0.47, 0.13, (120, 92, 140), 0.55, 8, 0.55),
        (0.52, 0.12, (84, 66, 112), 0.35, 8, 0.52),
        (0.575, 0.08, (46, 40, 74), 0.15, 9, 0.5),
    ]
    for base, height, col, haze, octaves, pers in ranges:
        ridge = fbm1d(rng, w, octaves, pers)
        ridge = (base - height * (0.55 + 0.45 * ridge)) * h
        mask = ridge_mask(ridge, h)
        mask[horizon:, :] = 0
        depth = np.clip((np.arange(h)[:, None] - ridge[None, :]) / (h * 0.12), 0, 1)
        rock = fbm2d(rng, h, w, octaves=5, base=12) - 0.5
        shade = np.asarray(col, float)[None, None, :] * (1 + 0.25 * rock[..., None] - 0.25 * depth[..., None])
        hazed = shade * (1 - haze) + np.asarray((255, 170, 140), float) * haze * (1 - depth[..., None] * 0.5)
        # The sun side of each peak catches a rim of light.
        slope = np.gradient(ridge)
        rim = np.clip(-slope * 0.5, 0, 1)[None, :] * np.exp(-depth * 18)
        hazed = over(hazed, (255, 180, 140), rim * 0.6)
        img = over(img, hazed, mask)

    # The cliff on the right and its waterfall.
    cliff_left, cliff_right = 0.60, 0.86
    top = np.full(w, float(h))
    x_idx = np.arange(w)
    cx = (x_idx / w - cliff_left) / (cliff_right - cliff_left)
    inside = (cx > 0) & (cx < 1)
    shape = 0.36 + 0.06 * np.abs(cx - 0.45) * 2 + 0.03 * fbm1d(rng, w, 8, 0.6)
    top[inside] = shape[inside] * h
    edge_l = np.clip(cx / 0.08, 0, 1)
    edge_r = np.clip((1 - cx) / 0.1, 0, 1)
    top = top + (1 - np.minimum(edge_l, edge_r)) * h * 0.3
    cliff_mask = ridge_mask(top, h, 2.0) * inside[None, :]
    cliff_mask[horizon + 4:, :] = 0
    strata = fbm2d(rng, h, w, octaves=6, base=10, stretch=(0.4, 1.6))
    rock_col = np.stack([28 + 40 * strata, 26 + 34 * strata, 40 + 38 * strata], axis=-1)
    side_light = np.clip(1.0 - cx, 0, 1)[None, :, None] * 18
    img = over(img, rock_col + side_light, cliff_mask)
    # Trees along the cliff top.
    draw_trees(img, rng, w, h, [(int(w * (cliff_left + 0.03)), int(w * (cliff_right - 0.02)))], top, 0.035,
               (16, 22, 30))

    fall_l, fall_r = int(w * 0.705), int(w * 0.745)
    fall_top = int(top[(fall_l + fall_r) // 2]) + 4
    streaks = fbm2d(rng, h, w, octaves=5, base=6, stretch=(30.0, 0.04))
    fx = (np.arange(w) - fall_l) / (fall_r - fall_l)
    across = np.clip(1 - np.abs(fx - 0.5) * 2, 0, 1) ** 0.6
    down = ((np.arange(h) >= fall_top) & (np.arange(h) < horizon)).astype(float)[:, None]
    water = across[None, :] * down * (0.55 + 0.45 * streaks)
    water_col = np.stack([180 + 60 * streaks, 200 + 50 * streaks, 230 + 25 * streaks], axis=-1)
    img = over(img, water_col, np.clip(water, 0, 1))
    # Mist where it meets the lake.
    mist = np.exp(-((np.arange(w)[None, :] - (fall_l + fall_r) / 2) / (w * 0.05)) ** 2
                  - ((np.arange(h)[:, None] - horizon) / (h * 0.035)) ** 2)
    img = over(img, (215, 215, 235), np.clip(mist * 0.7, 0, 1))

    # Dark pines on the far shore, left of the cliff.
    shore = np.full(w, horizon - 2.0)
    draw_trees(img, rng, w, h, [(0, int(w * 0.60))], shore, 0.022, (22, 24, 40), density=0.55)

    # The lake mirrors everything above it, rippled and darkened.
    above = img[:horizon].copy()
    depth_rows = h - horizon
    reflect = np.zeros((depth_rows, w, 3))
    ripple_noise = fbm1d(rng, depth_rows * 3, 8, 0.55)
    for r in range(depth_rows):
        t = r / depth_rows
        src = horizon - 1 - int(r * 0.95)
        shift = int(ripple_noise[r * 3] * (3 + 40 * t) + math.sin(r * 0.9) * (1 + 6 * t))
        row = np.roll(above[max(0, src)], shift, axis=0)
        reflect[r] = row
    reflect = reflect * np.linspace(0.82, 0.45, depth_rows)[:, None, None] + np.array([4, 10, 22])
    lake = Image.fromarray(np.clip(reflect, 0, 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(1.2))
    reflect = np.asarray(lake, float)
    # Glints: short bright horizontal strokes, most under the sun's glow.
    glint_layer = np.zeros((depth_rows, w))
    for _ in range(900):
        r = int(rng.uniform(0, 1) ** 1.6 * depth_rows)
        cx_g = rng.normal(sun_x * w, w * 0.12)
        length = int(4 + rng.uniform(0, 1) * (6 + 60 * r / depth_rows))
        x0 = int(cx_g - length / 2)
        glint_layer[r, max(0, x0):max(0, min(w, x0 + length))] += rng.uniform(0.2, 0.7)
    glint = np.asarray(Image.fromarray(np.clip(glint_layer * 255, 0, 255).astype(np.uint8))
                       .filter(ImageFilter.GaussianBlur(0.8)), float) / 255
    reflect = over(reflect, (255, 220, 170), np.clip(glint, 0, 1))
    img[horizon:] = reflect
    # The waterfall's plunge pool: foam rings spreading on the water.
    pool_y = np.arange(horizon, h)[:, None]
    ring = np.exp(-((np.arange(w)[None, :] - (fall_l + fall_r) / 2) / (w * 0.06)) ** 2
                  - ((pool_y - horizon - 6) / (h * 0.02)) ** 2)
    img[horizon:] = over(img[horizon:], (205, 210, 230), np.clip(ring * 0.6, 0, 1))

    # Foreground: a rocky bank at the bottom left and tall pines at both edges.
    bank = (0.86 + 0.05 * fbm1d(rng, w, 8, 0.6)) * h
    bank_x = np.arange(w) / w
    bank = bank + np.clip((bank_x - 0.35) / 0.15, 0, 1) * h * 0.3
    bank_mask = ridge_mask(bank, h, 2.0)
    grit = fbm2d(rng, h, w, octaves=6, base=20)
    bank_col = np.stack([14 + 26 * grit, 16 + 24 * grit, 24 + 26 * grit], axis=-1)
    img = over(img, bank_col, bank_mask)
    draw_trees(img, rng, w, h, [(-int(w * 0.02), int(w * 0.12))], bank - 4, 0.30, (8, 10, 16), density=0.9,
               min_height=0.45)
    right_ground = np.full(w, float(h) + 10)
    draw_trees(img, rng, w, h, [(int(w * 0.93), int(w * 1.02))], right_ground, 0.42, (7, 9, 14), density=0.9,
               min_height=0.6)

    # Vignette.
    v = 1 - 0.35 * (((xs - 0.5) * 1.2) ** 2 + ((ys - 0.45) * 1.4) ** 2)
    img = img * v[..., None]
    return np.clip(img, 0, 255).astype(np.uint8), horizon, (fall_l, fall_top, fall_r, horizon), star_zone


def draw_trees(img, rng, w, h, spans, ground, scale, color, density=0.7, min_height=0.5):
    """Pine silhouettes standing on ground[x], each scale * h tall at most."""
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    for left, right in spans:
        x = left
        while x < right:
            gx = min(w - 1, max(0, x))
            height = scale * h * rng.uniform(min_height, 1.0)
            base = ground[gx] + rng.uniform(0, 3)
            width = height * rng.uniform(0.22, 0.32)
            tiers = int(rng.integers(5, 9))
            for k in range(tiers):
                t0 = k / tiers
                tier_top = base - height * (t0 * 0.85 + 0.15)
                tier_bottom = base - height * t0 * 0.8
                half = width * (1 - t0) * 0.5 + 1
                jitter = rng.uniform(-0.15, 0.15) * half
                d.polygon([(x - half + jitter, tier_bottom), (x + jitter * 0.3, tier_top - height * 0.12),
                           (x + half + jitter, tier_bottom)], fill=255)
            d.line([(x, base), (x, base - height)], fill=255, width=max(1, int(width * 0.06)))
            x += int(max(2, width * rng.uniform(0.35, 1.1) / density))
    mask = np.asarray(layer.filter(ImageFilter.GaussianBlur(0.6)), float) / 255
    img[:] = over(img, color, mask)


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
