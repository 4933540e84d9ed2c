#!/usr/bin/env python3
"""Paints the lake light's wave image ("KLR" 2 of the screensaver itself): the heights of
a rippled water surface in grey (every channel; the light reads the red one), tiling in
both directions. The ripples run mostly across, as water seen towards the horizon does:
a sum of waves whose whole-number wave vectors lean towards the vertical, longer waves
stronger, each with its own phase.

    lake_waves.py OUT.png [--size N]"""
import argparse

import numpy as np
from PIL import Image

SEED = 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    n = args.size
    rng = np.random.default_rng(SEED)
    y, x = np.mgrid[0:n, 0:n] / n
    heights = np.zeros((n, n))
    for _ in range(48):
        ky = int(rng.integers(2, 26))
        kx = int(rng.integers(-ky // 3, ky // 3 + 1))
        amplitude = 1.0 / np.hypot(kx, ky) ** 1.1
        heights += amplitude * np.cos(2 * np.pi * (kx * x + ky * y) + rng.random() * 2 * np.pi)
    heights = (heights - heights.min()) / (heights.max() - heights.min())
    level = np.round(heights * 255).astype(np.uint8)
    Image.fromarray(np.stack([level] * 3, axis=-1), "RGB").save(args.out)


if __name__ == "__main__":
    main()
