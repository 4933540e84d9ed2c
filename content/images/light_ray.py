#!/usr/bin/env python3
"""Paints one ray of light for the radial rays: bright where it leaves the source (u = 0),
fading along its length to nothing at its tip (u = 1), soft across (v).

    light_ray.py OUT.png [--size N]   (4 N long, N wide)"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments


def main():
    args = read_arguments(__doc__, default_size=32)
    h = args.size
    w = 4 * h
    u = (np.arange(w)[None, :] + 0.5) / w
    v = (np.arange(h)[:, None] + 0.5) / h * 2 - 1
    along = (1 - u) ** 1.5
    across = np.exp(-(v / (0.35 + 0.45 * u)) ** 2) * np.clip((1 - np.abs(v)) * 6, 0, 1)
    alpha = np.clip(along * across, 0, 1)
    rgba = np.ones((h, w, 4))
    rgba[..., 3] = alpha
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
