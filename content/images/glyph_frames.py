#!/usr/bin/env python3
"""Paints the animated glyphs of a line of text for the animated font: each letter a few
frames of a golden stroke letter with a glow, a gleam of light running across it from
frame to frame. Letters are drawn from strokes of our own (no font files), one picture per
letter and frame: PREFIX_<letter index>_<frame>.png.

    glyph_frames.py PREFIX TEXT [--frames N] [--height H]"""
import argparse

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

# Strokes in a box 0..1 wide and 0..1 high (y down), each a polyline.
STROKES = {
    "A": [[(0.05, 1), (0.5, 0), (0.95, 1)], [(0.25, 0.58), (0.75, 0.58)]],
    "E": [[(0.9, 0), (0.1, 0), (0.1, 1), (0.9, 1)], [(0.1, 0.5), (0.7, 0.5)]],
    "G": [[(0.9, 0.2), (0.7, 0.02), (0.3, 0.02), (0.08, 0.3), (0.08, 0.7), (0.3, 0.98), (0.7, 0.98),
           (0.92, 0.75), (0.92, 0.55), (0.55, 0.55)]],
    "L": [[(0.1, 0), (0.1, 1), (0.9, 1)]],
    "N": [[(0.1, 1), (0.1, 0), (0.9, 1), (0.9, 0)]],
    "O": [[(0.5 + 0.45 * np.sin(a), 0.5 - 0.48 * np.cos(a)) for a in np.linspace(0, 2 * np.pi, 33)]],
    "R": [[(0.1, 1), (0.1, 0), (0.65, 0), (0.88, 0.15), (0.88, 0.38), (0.65, 0.52), (0.1, 0.52)],
          [(0.5, 0.52), (0.9, 1)]],
    "S": [[(0.88, 0.12), (0.65, 0.02), (0.3, 0.02), (0.1, 0.18), (0.15, 0.4), (0.5, 0.5), (0.85, 0.6),
           (0.9, 0.82), (0.7, 0.98), (0.3, 0.98), (0.1, 0.88)]],
    "T": [[(0.05, 0), (0.95, 0)], [(0.5, 0), (0.5, 1)]],
    "V": [[(0.05, 0), (0.5, 1), (0.95, 0)]],
    "Z": [[(0.1, 0), (0.9, 0), (0.1, 1), (0.9, 1)]],
}
SUPER = 4


def glyph(letter: str, width: int, height: int, frame: int, frames: int) -> Image.Image:
    w, h = width * SUPER, height * SUPER
    pad = 0.18
    shape = Image.new("L", (w, h), 0)
    draw = ImageDraw.Draw(shape)
    stroke = int(0.11 * w)
    for line in STROKES.get(letter, []):
        points = [((pad + x * (1 - 2 * pad)) * w, (pad + y * (1 - 2 * pad)) * h) for x, y in line]
        draw.line(points, fill=255, width=stroke, joint="curve")
        for p in points:
            r = stroke / 2
            draw.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=255)
    core = np.asarray(shape, dtype=np.float64) / 255
    glow = np.asarray(shape.filter(ImageFilter.GaussianBlur(stroke * 0.9)), dtype=np.float64) / 255
    # The gleam: a slanted band of light that crosses the letter over the frames.
    ys, xs = np.mgrid[0:h, 0:w] / np.array([h, w])[:, None, None]
    place = -0.4 + 1.8 * frame / max(frames - 1, 1)
    gleam = np.exp(-((xs + 0.35 * ys - place) / 0.12) ** 2)
    gold = np.array([1.0, 0.78, 0.32])
    white = np.array([1.0, 0.98, 0.9])
    colour = gold * (1 - gleam[..., None]) + white * gleam[..., None]
    colour = colour * (0.8 + 0.2 * core[..., None])
    alpha = np.clip(core + glow * 0.75, 0, 1)
    rgba = np.zeros((h, w, 4))
    rgba[..., :3] = colour
    rgba[..., 3] = alpha
    big = Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA")
    return big.resize((width, height), Image.LANCZOS)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("prefix")
    parser.add_argument("text")
    parser.add_argument("--frames", type=int, default=6)
    parser.add_argument("--height", type=int, default=64)
    args = parser.parse_args()
    width = args.height * 3 // 4
    for i, letter in enumerate(args.text.upper()):
        for f in range(args.frames):
            glyph(letter, width, args.height, f, args.frames).save(f"{args.prefix}_{i}_{f}.png")


if __name__ == "__main__":
    main()
