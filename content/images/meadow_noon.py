#!/usr/bin/env python3
"""Paints a gallery picture: a flowering meadow at noon.

    meadow_noon.py OUT.jpg [--regions OUT.txt] [--size WxH]

A deep blue sky with fair-weather clouds, green hills rolling away to a blue ridge, a lone
tree on the right, and a meadow sprinkled with flowers in front. --regions writes "name
left top right bottom" lines in pixels: sky, clouds (their band), hills, tree (its
crown), meadow and flowers (the thick of them, in front)."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from painting import fbm1d, fbm2d, gradient, over, paint_main, ridge_mask, upscaled

SEED = 20261222


def paint(w, h):
    rng = np.random.default_rng(SEED)
    ys = np.arange(h)[:, None] / h
    xs = np.arange(w)[None, :] / w
    col_x = np.arange(w) / w

    sky = gradient([(0.0, (40, 104, 200)), (0.40, (104, 160, 230)), (0.55, (170, 206, 240)), (1.0, (170, 206, 240))], h)
    img = np.repeat(sky[:, None, :], w, axis=1)
    # Heaped white clouds with grey bellies.
    cloud = upscaled(fbm2d(rng, h // 4, w // 4, octaves=6, base=5, stretch=(1.2, 0.8)), w, h)
    band = np.clip(1 - np.abs(ys - 0.22) / 0.14, 0, 1)
    cover = np.clip((cloud * band - 0.34) * 6, 0, 1)
    belly = np.clip((ys - 0.2) / 0.12, 0, 1)[..., None] * np.array([-50, -44, -30])
    img = over(img, np.array([255, 255, 255]) + belly, cover)

    # A far blue ridge and green hills, lighter and hazier far away.
    hills = [(0.50, 0.05, (120, 150, 190)), (0.56, 0.06, (104, 150, 84)), (0.62, 0.05, (86, 140, 60))]
    for base, height, colour in hills:
        ridge = (base - height * (0.5 + 0.5 * fbm1d(rng, w, 6, 0.5))) * h
        shade = upscaled(fbm2d(rng, h // 6, w // 6, octaves=4, base=6), w, h)
        tone = np.asarray(colour, float) * (0.85 + 0.3 * shade[..., None])
        img = over(img, tone, ridge_mask(ridge, h, 2.0))
    horizon = int(h * 0.62)

    # The meadow: bright grass, darker in waves where the wind combs it.
    grass_base = (0.64 + 0.01 * fbm1d(rng, w, 6, 0.5)) * h
    comb = upscaled(fbm2d(rng, h // 3, w // 3, octaves=6, base=8, stretch=(0.4, 1.6)), w, h)
    meadow = np.stack([70 + 60 * comb, 140 + 60 * comb, 40 + 30 * comb], axis=-1) * (0.75 + 0.45 * ys[..., None])
    img = over(img, meadow, ridge_mask(grass_base, h, 2.0))

    # The lone tree: a trunk and a round crown of clustered leaves.
    tx, ty = int(w * 0.78), int(h * 0.60)
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    d.polygon([(tx - 14, ty + 40), (tx + 14, ty + 40), (tx + 8, ty - 120), (tx - 8, ty - 120)], fill=255)
    trunk = np.asarray(layer, float) / 255
    img = over(img, (70, 50, 36), trunk)
    crown = Image.new("L", (w, h), 0)
    dc = ImageDraw.Draw(crown)
    for _ in range(60):
        a, r = rng.uniform(0, 2 * np.pi), rng.uniform(0, 150)
        cx, cy = tx + np.cos(a) * r * 1.2, ty - 220 + np.sin(a) * r * 0.8
        s = rng.uniform(40, 80)
        dc.ellipse([cx - s, cy - s, cx + s, cy + s], fill=255)
    crown_mask = np.asarray(crown.filter(ImageFilter.GaussianBlur(2)), float) / 255
    leaves = upscaled(fbm2d(rng, h // 2, w // 2, octaves=5, base=60), w, h)
    lit = np.clip((ty - 220 - np.arange(h)[:, None]) / 200 + 0.5, 0, 1)
    crown_col = np.stack([30 + 60 * leaves + 40 * lit, 70 + 70 * leaves + 50 * lit, 20 + 30 * leaves], axis=-1)
    img = over(img, crown_col, crown_mask)
    # Its shadow on the grass.
    shadow = np.exp(-((xs * w - tx - 60) / 180) ** 2 - ((ys * h - ty - 40) / 18) ** 2)
    img = img * (1 - 0.4 * shadow[..., None])

    # Flowers: dots of colour, larger and denser towards the viewer.
    layer = Image.new("RGB", (w, h), (0, 0, 0))
    cover_l = Image.new("L", (w, h), 0)
    dl, dm = ImageDraw.Draw(layer), ImageDraw.Draw(cover_l)
    palette = [(250, 250, 240), (250, 220, 60), (220, 60, 80), (180, 120, 230), (250, 150, 60)]
    for _ in range(5000):
        t = rng.uniform(0, 1) ** 0.6
        y = horizon + 20 + t * (h - horizon - 20)
        x = rng.uniform(0, w)
        r = 1 + 6 * t * rng.uniform(0.5, 1)
        c = palette[int(rng.integers(0, len(palette)))]
        dl.ellipse([x - r, y - r * 0.7, x + r, y + r * 0.7], fill=c)
        dm.ellipse([x - r, y - r * 0.7, x + r, y + r * 0.7], fill=255)
    flowers = np.asarray(cover_l.filter(ImageFilter.GaussianBlur(0.6)), float) / 255
    img = over(img, np.asarray(layer, float), flowers * 0.9)

    v = 1 - 0.22 * (((xs - 0.5) * 1.1) ** 2 + ((ys - 0.5) * 1.2) ** 2)
    img = img * v[..., None]
    regions = {
        "sky": (0, 0, w, int(h * 0.44)),
        "clouds": (0, int(h * 0.08), w, int(h * 0.36)),
        "hills": (0, int(h * 0.44), w, horizon),
        "tree": (tx - 250, ty - 420, tx + 250, ty + 40),
        "meadow": (0, int(grass_base.max()) + 4, w, h),
        "flowers": (0, int(h * 0.82), w, h),
    }
    return np.clip(img, 0, 255).astype(np.uint8), regions


if __name__ == "__main__":
    paint_main(paint)
