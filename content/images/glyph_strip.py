#!/usr/bin/env python3
"""Paints the matrix code light's glyph strip (common_res.dll image 40): a column of
made-up glyphs, white on transparent black (alpha carries the strokes; the colour comes
from the quads). The light cuts the strip into height / width + 2 equal slices, so the
strip is painted in that many slices, one glyph each, drawn from strokes on a 3 x 4
lattice (some mirrored, as code glyphs often are) with a soft glow round them.

    glyph_strip.py OUT.png [--width W] [--height H]"""
import argparse

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

SEED = 40
SUPER = 4  # drawn at four times the size, then reduced


def lattice_strokes(rng):
    """3 to 6 strokes between points of a 3 x 4 lattice, as (x0, y0, x1, y1) in 0..1."""
    points = [(x / 2, y / 3) for y in range(4) for x in range(3)]
    strokes = []
    # Every glyph has a spine: a vertical or a bar across, so none is mere dust.
    if rng.random() < 0.6:
        x = rng.choice([0.0, 0.5, 1.0])
        strokes.append((x, rng.choice([0.0, 1 / 3]), x, rng.choice([2 / 3, 1.0])))
    else:
        y = rng.choice([0.0, 1 / 3, 2 / 3])
        strokes.append((0.0, y, 1.0, y))
    while len(strokes) < rng.integers(3, 7):
        a, b = rng.choice(len(points), 2, replace=False)
        (x0, y0), (x1, y1) = points[a], points[b]
        if abs(x0 - x1) > 0.6 and abs(y0 - y1) > 0.5:
            continue  # long diagonals make glyphs look like crosses
        strokes.append((x0, y0, x1, y1))
    return strokes


def draw_glyph(size_x, size_y, strokes, mirror):
    img = Image.new("L", (size_x * SUPER, size_y * SUPER), 0)
    d = ImageDraw.Draw(img)
    mx, my = 0.24 * size_x * SUPER, 0.14 * size_y * SUPER
    w, h = size_x * SUPER - 2 * mx, size_y * SUPER - 2 * my
    width = max(2, int(0.11 * size_x * SUPER))
    for x0, y0, x1, y1 in strokes:
        if mirror:
            x0, x1 = 1 - x0, 1 - x1
        d.line([(mx + x0 * w, my + y0 * h), (mx + x1 * w, my + y1 * h)], fill=255, width=width)
        for x, y in ((x0, y0), (x1, y1)):  # round the ends
            r = width / 2
            d.ellipse([mx + x * w - r, my + y * h - r, mx + x * w + r, my + y * h + r], fill=255)
    core = np.asarray(img.resize((size_x, size_y), Image.LANCZOS), dtype=np.float64) / 255
    glow = np.asarray(img.filter(ImageFilter.GaussianBlur(width * 1.2)).resize((size_x, size_y), Image.LANCZOS),
                      dtype=np.float64) / 255
    return np.clip(core + 0.45 * glow, 0, 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--width", type=int, default=32)
    parser.add_argument("--height", type=int, default=2048)
    args = parser.parse_args()
    rng = np.random.default_rng(SEED)
    slices = args.height // args.width + 2
    alpha = np.zeros((args.height, args.width))
    for k in range(slices):
        top = int(round(k * args.height / slices))
        bottom = int(round((k + 1) * args.height / slices))
        glyph = draw_glyph(args.width, bottom - top, lattice_strokes(rng), rng.random() < 0.5)
        alpha[top:bottom] = glyph
    rgba = np.zeros(alpha.shape + (4,))
    rgba[..., :3] = 1.0
    rgba[..., 3] = alpha
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
