#!/usr/bin/env python3
"""Paints a butterfly wing's texture, laid over the wing mesh from above (u across the
span from the root, v from the front edge back): a deep orange wing veined in black,
with a black border dotted in white and a pale band across the forewing's tip; outside
the wing it is transparent.

    butterfly_wing.py OUT.png"""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "meshes"))
from butterfly import WING_OUTLINE, WING_X, WING_Z  # noqa: E402

N = 256
ROOT = (2.0, 0.0)


def to_pixels(x, z):
    return ((x - WING_X[0]) / (WING_X[1] - WING_X[0]) * N, (WING_Z[1] - z) / (WING_Z[1] - WING_Z[0]) * N)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    outline = [to_pixels(x, z) for x, z in WING_OUTLINE]
    root = to_pixels(*ROOT)
    mask = Image.new("L", (N, N), 0)
    ImageDraw.Draw(mask).polygon(outline, fill=255)
    inside = np.asarray(mask, dtype=float) / 255
    # The border: what a shrinking of the wing by about 9 pixels takes away.
    core = np.asarray(mask.filter(ImageFilter.MinFilter(19)).filter(ImageFilter.GaussianBlur(1.5)), dtype=float) / 255

    ys, xs = np.mgrid[0:N, 0:N] + 0.5
    dx, dy = xs - root[0], ys - root[1]
    distance = np.hypot(dx, dy) / N
    angle = np.arctan2(dy, dx)
    orange = np.array([0.95, 0.47, 0.07])
    deep = np.array([0.78, 0.28, 0.03])
    colour = orange + (deep - orange) * np.clip(distance * 1.4, 0, 1)[..., None]

    veins = Image.new("L", (N, N), 0)
    draw = ImageDraw.Draw(veins)
    for x, z in WING_OUTLINE[1:-1:2]:
        draw.line([root, to_pixels(x, z)], fill=255, width=2)
    # The cross vein that closes the forewing's cell.
    draw.line([to_pixels(20, 9), to_pixels(27, -2), to_pixels(22, -12)], fill=255, width=2)
    vein = np.asarray(veins.filter(ImageFilter.GaussianBlur(0.8)), dtype=float) / 255

    border = np.clip(inside - core, 0, 1)
    black = np.array([0.06, 0.04, 0.03])
    colour = colour + (black - colour) * np.clip(vein + border, 0, 1)[..., None]

    # White dots in the border, two rows, and a pale band over the forewing's tip.
    dots = np.zeros((N, N))
    for i, (x, z) in enumerate(WING_OUTLINE[2:-3]):
        px, py = to_pixels(x, z)
        cx, cy = px + (root[0] - px) * 0.045, py + (root[1] - py) * 0.045
        dots += np.exp(-((xs - cx) ** 2 + (ys - cy) ** 2) / (2 * (2.2 if i % 2 else 1.6) ** 2))
    band_centre = to_pixels(44, 21)
    band = np.exp(-((xs - band_centre[0]) ** 2 / 300 + (ys - band_centre[1]) ** 2 / 40)) * (angle < -0.2)
    colour = colour + (np.array([1.0, 0.97, 0.9]) - colour) * np.clip(dots * border + 0.8 * band, 0, 1)[..., None]

    alpha = np.asarray(mask.filter(ImageFilter.GaussianBlur(0.7)), dtype=float) / 255
    rgba = np.concatenate([np.clip(colour, 0, 1), alpha[..., None]], axis=-1)
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(sys.argv[1])


if __name__ == "__main__":
    main()
