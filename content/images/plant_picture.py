#!/usr/bin/env python3
"""Paints a tuft of tall grass for the plant: blades rising from a clump at the bottom
edge, each a tapered curve leaning outwards, dark green at the root and sunlit at the tip,
with a few seed heads, on transparent black. The blades keep clear of the picture's sides
and top so that the bending effect has room to sway them.

    plant_picture.py OUT.png [--size N]   (N wide, 2 N tall)"""
import argparse

import numpy as np
from PIL import Image, ImageDraw

SUPER = 4  # drawn larger, then reduced: smooth edges


def blade(draw, rng, w, h, root_x, lean, height, width, dark, light):
    """One blade: a quadratic curve from the root, tapering to a point, shaded root to tip."""
    tip = np.array([root_x + lean * w * 0.32, h * (1 - height)])
    root = np.array([root_x, h * 1.0])
    bend = np.array([root_x + lean * w * 0.05, h * (1 - height * 0.6)])
    steps = 40
    for k in range(steps):
        t0, t1 = k / steps, (k + 1) / steps

        def at(t):
            return (1 - t) ** 2 * root + 2 * (1 - t) * t * bend + t ** 2 * tip

        p0, p1 = at(t0), at(t1)
        d = p1 - p0
        n = np.array([-d[1], d[0]]) / (np.hypot(*d) + 1e-9)
        half0 = width * (1 - t0) ** 0.9 * 0.5
        half1 = width * (1 - t1) ** 0.9 * 0.5
        shade = dark * (1 - t0) + light * t0
        colour = tuple(int(c) for c in shade) + (255,)
        draw.polygon([tuple(p0 + n * half0), tuple(p1 + n * half1), tuple(p1 - n * half1), tuple(p0 - n * half0)],
                     fill=colour)
    return tip


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    w, h = args.size * SUPER, args.size * 2 * SUPER
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rng = np.random.default_rng(4217)
    blades = 34
    tips = []
    for i in range(blades):
        root_x = w * (0.5 + rng.normal(0, 0.07))
        lean = rng.normal(0, 0.45) + (root_x / w - 0.5) * 2.0
        lean = float(np.clip(lean, -0.95, 0.95))
        height = float(np.clip(rng.normal(0.72, 0.12), 0.4, 0.92))
        width = w * rng.uniform(0.018, 0.032)
        dark = np.array([26, 62, 24]) * rng.uniform(0.8, 1.1)
        light = np.array([150, 196, 84]) * rng.uniform(0.85, 1.05)
        tip = blade(draw, rng, w, h, root_x, lean, height, width, dark, light)
        if i % 5 == 0:
            tips.append(tip)
    # Seed heads: small golden ovals strung along a few tips.
    for tip in tips:
        for k in range(6):
            c = tip + np.array([0.0, k * 4.2 * SUPER])
            r = np.array([2.0, 3.6]) * SUPER * (1 - k / 9)
            draw.ellipse([tuple(c - r), tuple(c + r)], fill=(196, 168, 96, 255))
    small = image.resize((args.size, args.size * 2), Image.LANCZOS)
    small.save(args.out)


if __name__ == "__main__":
    main()
