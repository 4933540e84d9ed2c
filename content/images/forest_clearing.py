#!/usr/bin/env python3
"""Paints a gallery picture: a clearing in a pine forest at dusk.

    forest_clearing.py OUT.jpg [--regions OUT.txt] [--size WxH]

The last light of the evening sky through a gap in the trees, rows of pines darkening
towards the viewer on both sides, mist lying over a grassy clearing in the middle, and a
dark fringe of grass in front. --regions writes "name left top right bottom" lines in
pixels: sky (the gap), clearing (the open air above the grass, room for fireflies),
grass, and trees (the right-hand stand)."""
import numpy as np

from painting import draw_grass, draw_trees, fbm1d, fbm2d, gradient, over, paint_main, upscaled

SEED = 20261221


def paint(w, h):
    rng = np.random.default_rng(SEED)
    ys = np.arange(h)[:, None] / h
    xs = np.arange(w)[None, :] / w
    ground = int(h * 0.70)

    # The evening sky: warm at the bottom of the gap, violet above.
    sky = gradient([(0.0, (40, 40, 86)), (0.25, (90, 70, 120)), (0.45, (210, 130, 110)), (0.62, (250, 190, 130)),
                    (1.0, (250, 190, 130))], h)
    img = np.repeat(sky[:, None, :], w, axis=1)
    glow = np.exp(-np.sqrt(((xs - 0.5) * 1.4) ** 2 + ((ys - 0.62) * 2.5) ** 2) * 3)
    img = over(img, (255, 214, 160), np.clip(glow * 0.7, 0, 1))

    # Rows of pines from far to near: hazier and lower far away, dark and tall near.
    far_ground = np.full(w, float(ground - 4))
    rows = [
        ((int(w * 0.0), int(w * 1.0)), 0.16, (150, 110, 130), 1.6, 0.5),
        ((int(w * 0.0), int(w * 1.0)), 0.22, (112, 86, 114), 1.3, 0.5),
        ((int(w * 0.0), int(w * 0.38)), 0.36, (66, 52, 78), 1.2, 0.55),
        ((int(w * 0.64), int(w * 1.0)), 0.38, (62, 50, 76), 1.2, 0.55),
    ]
    for (left, right), scale, colour, density, least in rows:
        draw_trees(img, rng, w, h, [(left, right)], far_ground + rng.uniform(0, 6), scale, colour, density, least)

    # The clearing: grass lit from the sky, fading into the dark under the trees.
    rows_g = h - ground
    tg = np.linspace(0, 1, rows_g)[:, None]
    grain = upscaled(fbm2d(rng, rows_g // 2, w // 2, octaves=5, base=40, stretch=(0.3, 2.0)), w, rows_g)
    lit = np.exp(-((xs - 0.5) / 0.22) ** 2) * (1 - 0.6 * tg)
    grass = np.stack([24 + 110 * lit, 30 + 90 * lit, 26 + 50 * lit], axis=-1) * (0.7 + 0.5 * grain[..., None])
    img[ground:] = over(img[ground:], grass, np.clip((np.arange(rows_g)[:, None] + 2) / 4, 0, 1))
    # Mist lying over the clearing.
    mist = upscaled(fbm2d(rng, h // 4, w // 4, octaves=5, base=5, stretch=(4.0, 0.6)), w, h)
    band = np.exp(-((ys - 0.69) / 0.05) ** 2) * np.exp(-((xs - 0.5) / 0.35) ** 2)
    img = over(img, (236, 206, 196), np.clip(band * (0.4 + 0.8 * mist), 0, 1) * 0.6)
    # The near stands, nearly black, either side of the clearing.
    edge = np.full(w, float(h) * 0.86)
    draw_trees(img, rng, w, h, [(-int(w * 0.04), int(w * 0.20))], edge, 0.9, (14, 12, 20), 1.6, 0.8)
    draw_trees(img, rng, w, h, [(int(w * 0.82), int(w * 1.04))], edge, 0.9, (14, 12, 20), 1.6, 0.8)
    # Dark grass in front.
    front = (0.94 + 0.02 * fbm1d(rng, w, 7, 0.6)) * h
    draw_grass(img, rng, w, h, front, w, (12, 14, 14))
    img[int(front.min()) + 10:] = img[int(front.min()) + 10:] * 0.5

    # A vignette.
    v = 1 - 0.35 * (((xs - 0.5) * 1.2) ** 2 + ((ys - 0.5) * 1.4) ** 2)
    img = img * v[..., None]
    regions = {
        "sky": (int(w * 0.36), 0, int(w * 0.64), int(h * 0.30)),
        "clearing": (int(w * 0.28), int(h * 0.40), int(w * 0.72), ground + int(h * 0.06)),
        "grass": (int(w * 0.22), ground + 6, int(w * 0.78), int(front.min())),
        "trees": (int(w * 0.80), 0, w, h),
    }
    return np.clip(img, 0, 255).astype(np.uint8), regions


if __name__ == "__main__":
    paint_main(paint)
