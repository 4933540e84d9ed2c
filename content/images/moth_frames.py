#!/usr/bin/env python3
"""Paints the frames of a moth seen from above for the wandering sprites: a brown body
between two pairs of pale, softly spotted wings that beat from spread to nearly closed and
back over the frames, on transparent black. PREFIX_<frame>.png.

    moth_frames.py PREFIX [--frames N] [--size N]"""
import argparse

import numpy as np
from PIL import Image, ImageDraw

SUPER = 4


def frame(n: int, k: int, frames: int) -> Image.Image:
    s = n * SUPER
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = s / 2
    # Seen from above, a beating wing looks narrower as it rises.
    spread = 0.35 + 0.65 * (0.5 + 0.5 * np.cos(2 * np.pi * k / frames))
    for side in (-1, 1):
        fore = [(c, c - s * 0.06), (c + side * s * 0.46 * spread, c - s * 0.3), (c + side * s * 0.42 * spread, c + s * 0.02),
                (c, c + s * 0.04)]
        hind = [(c, c + s * 0.02), (c + side * s * 0.34 * spread, c + s * 0.08), (c + side * s * 0.24 * spread, c + s * 0.3),
                (c, c + s * 0.18)]
        draw.polygon(hind, fill=(214, 198, 164, 235))
        draw.polygon(fore, fill=(232, 220, 190, 240))
        spot = (c + side * s * 0.26 * spread, c - s * 0.12)
        r = s * 0.045 * (0.5 + 0.5 * spread)
        draw.ellipse([spot[0] - r, spot[1] - r, spot[0] + r, spot[1] + r], fill=(150, 120, 90, 230))
    draw.ellipse([c - s * 0.04, c - s * 0.16, c + s * 0.04, c + s * 0.24], fill=(96, 72, 50, 255))
    for side in (-1, 1):
        draw.line([(c, c - s * 0.15), (c + side * s * 0.1, c - s * 0.3)], fill=(96, 72, 50, 255), width=max(1, s // 48))
    return image.resize((n, n), Image.LANCZOS)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("prefix")
    parser.add_argument("--frames", type=int, default=6)
    parser.add_argument("--size", type=int, default=32)
    args = parser.parse_args()
    for k in range(args.frames):
        frame(args.size, k, args.frames).save(f"{args.prefix}_{k}.png")


if __name__ == "__main__":
    main()
