#!/usr/bin/env python3
"""Paints the flame light's heat bump map (common_res.dll image 62): the bend of rising hot
air as red (across) and green (up and down) around mid-grey, blue at mid-grey too. The
bends are the slopes of a height field of soft cells a little taller than wide, so the
scene wavers in blobs rather than stripes; the field is a sum of waves with whole-number
wave vectors, so the map tiles in both directions as the shimmer scrolls it.

    heat_bump.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments

SEED = 62


def main():
    args = read_arguments(__doc__, 256)
    n = args.size
    rng = np.random.default_rng(SEED)
    y, x = (np.mgrid[0:n, 0:n] + 0.5) / n
    tau = 2 * np.pi
    dx = np.zeros((n, n))
    dy = np.zeros((n, n))
    for _ in range(40):
        kx = int(rng.integers(-7, 8))
        ky = int(rng.integers(-5, 6))
        if kx == 0 and ky == 0:
            continue
        amplitude = 1.0 / np.hypot(kx, 1.4 * ky) ** 1.6
        phase = tau * (kx * x + ky * y) + rng.random() * tau
        # The slopes of amplitude x cos(phase): what bends the scene.
        slope = -amplitude * np.sin(phase)
        dx += slope * kx
        dy += slope * ky
    scale = 0.5 / max(np.abs(dx).max(), np.abs(dy).max())
    red = np.round(127.5 + 127 * dx * scale * 2).clip(0, 255)
    green = np.round(127.5 + 127 * dy * scale * 2).clip(0, 255)
    blue = np.full((n, n), 128.0)
    rgb = np.stack([red, green, blue], axis=-1).astype(np.uint8)
    Image.fromarray(rgb, "RGB").save(args.out)


if __name__ == "__main__":
    main()
