#!/usr/bin/env python3
"""Paints the fire's flame pattern (common_res.dll image 93): a row of flame tongues that
tiles across (u wraps) and stands on a bright base at the bottom (v = 1); the grey level
is the flame's heat, carried in every channel and in alpha. The tongues' heights follow a
few periodic waves, so no two neighbours are alike, and each tongue is hottest low and in
its middle.

    fire_pattern.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments
from value_noise import tiled_noise

SEED = 5


def main():
    args = read_arguments(__doc__, 256)
    n = args.size
    rng = np.random.default_rng(SEED)
    v, u = (np.mgrid[0:n, 0:n] + 0.5) / n
    tau = 2 * np.pi
    # Height of the flames above the base, as a share of the image.
    height = (0.58 + 0.16 * np.sin(tau * (3 * u + 0.1)) + 0.10 * np.sin(tau * (7 * u + 0.4))
              + 0.06 * np.sin(tau * (13 * u + 0.7)))
    # Depth into the flame: 0 at its tip, 1 at the base.
    depth = np.clip((v - (1 - height)) / height, 0, 1)
    # Tongues: narrow at the tips, hottest between the troughs of the finest wave.
    tongues = 0.75 + 0.25 * np.cos(tau * (13 * u + 0.7))
    heat = np.clip(depth ** 0.75 * (0.55 + 0.45 * tongues) * (0.7 + 0.3 * depth), 0, 1)
    # A little uneven glow inside, and a soft fade at the tips.
    grain = tiled_noise(rng, n, 3, 8)
    heat = np.clip(heat * (0.85 + 0.3 * grain) * np.clip(depth * 6, 0, 1), 0, 1)
    level = np.round(heat * 255).astype(np.uint8)
    rgba = np.stack([level, level, level, level], axis=-1)
    Image.fromarray(rgba, "RGBA").save(args.out)


if __name__ == "__main__":
    main()
