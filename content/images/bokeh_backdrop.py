#!/usr/bin/env python3
"""Paints the module's default picture (common_res.dll image 5), also the glass ball
light's default background: an evening room out of focus, deep blue above, warm below,
with soft round lights (bokeh) of lamps and windows, and the dark top of a wooden table
across the lower third on which the ball can stand.

    bokeh_backdrop.py OUT.jpg [--width W] [--height H]"""
import argparse

import numpy as np
from PIL import Image

SEED = 5


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--width", type=int, default=1024)
    parser.add_argument("--height", type=int, default=768)
    args = parser.parse_args()
    w, h = args.width, args.height
    rng = np.random.default_rng(SEED)
    y, x = (np.mgrid[0:h, 0:w] + 0.5) / np.array([h, w])[:, None, None]
    top, bottom = np.array([0.05, 0.08, 0.2]), np.array([0.38, 0.22, 0.12])
    t = np.clip(y / 0.7, 0, 1)[..., None]
    rgb = top * (1 - t) + bottom * t
    # Bokeh: discs of light with soft edges and a brighter rim, added.
    palette = [np.array(c) for c in ((1.0, 0.75, 0.4), (1.0, 0.6, 0.3), (0.6, 0.75, 1.0), (1.0, 0.9, 0.7))]
    aspect = w / h
    for _ in range(70):
        cx, cy = rng.random() * aspect, rng.random() * 0.68
        radius = 0.015 + 0.06 * rng.random() ** 2
        colour = palette[rng.integers(len(palette))] * (0.10 + 0.22 * rng.random())
        d = np.sqrt((x * aspect - cx) ** 2 + (y - cy) ** 2) / radius
        disc = np.clip((1 - d) * 12, 0, 1) * (0.75 + 0.25 * np.clip(d, 0, 1) ** 4)
        rgb += disc[..., None] * colour
    # The table: dark wood with a soft sheen and faint grain, its back edge a little lit.
    edge = 0.7
    table = y > edge
    grain = 0.5 + 0.5 * np.sin(x * 260 + 6 * np.sin(x * 7) + 40 * np.clip(y - edge, 0, 1) ** 0.5)
    depth = np.clip((y - edge) / (1 - edge), 0, 1)
    wood = np.array([0.22, 0.12, 0.06]) * (0.85 + 0.15 * grain)[..., None]
    sheen = np.exp(-((x - 0.5) / 0.35) ** 2) * np.exp(-((depth - 0.25) / 0.2) ** 2) * 0.25
    wood = wood + sheen[..., None] * np.array([0.9, 0.6, 0.35])
    wood *= (1.0 - 0.45 * depth)[..., None]
    lip = np.exp(-((y - edge) / 0.004) ** 2)[..., None] * np.array([0.35, 0.22, 0.12])
    rgb = np.where(table[..., None], wood, rgb) + lip
    # A vignette.
    r = np.sqrt(((x - 0.5) * aspect) ** 2 + (y - 0.45) ** 2)
    rgb *= np.clip(1.15 - 0.45 * r, 0.4, 1)[..., None]
    Image.fromarray(np.round(np.clip(rgb, 0, 1) * 255).astype(np.uint8), "RGB").save(args.out, quality=92)


if __name__ == "__main__":
    main()
