#!/usr/bin/env python3
"""Paints the flame light's flame pattern (common_res.dll image 7): a broad fire across the
whole width of the picture, its tongues standing on a hot glowing bed at the bottom
(v = 1). The grey level is the flame's heat, carried in every channel and in alpha. A few
tall tongues rise out of a crowd of shorter ones (periodic waves of the width, so the
pattern tiles across), each hottest low and in its middle, with an uneven glow inside.

    flame_light_pattern.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments
from value_noise import tiled_noise

SEED = 7


def main():
    args = read_arguments(__doc__, 256)
    n = args.size
    rng = np.random.default_rng(SEED)
    v, u = (np.mgrid[0:n, 0:n] + 0.5) / n
    tau = 2 * np.pi
    # Height of the flames above the base, as a share of the image: tall tongues at a few
    # places, shorter ones between them.
    height = 0.42 + 0.14 * np.sin(tau * (2 * u + 0.15)) + 0.10 * np.sin(tau * (5 * u + 0.6))
    height += 0.08 * np.sin(tau * (11 * u + 0.3)) + 0.05 * np.sin(tau * (23 * u + 0.8))
    height = np.clip(height, 0.12, 0.92)
    # Depth into the flame: 0 at its tip, 1 at the base.
    depth = np.clip((v - (1 - height)) / height, 0, 1)
    tongues = 0.7 + 0.3 * np.cos(tau * (11 * u + 0.3))
    heat = depth ** 0.8 * (0.5 + 0.5 * tongues) * (0.65 + 0.35 * depth)
    # The glowing bed: the lowest tenth burns whatever the tongues above it.
    bed = np.clip((v - 0.88) / 0.12, 0, 1) ** 1.5
    heat = np.maximum(heat, 0.85 * bed)
    grain = tiled_noise(rng, n, 3, 8)
    heat = np.clip(heat * (0.8 + 0.4 * grain) * np.clip(depth * 5 + bed, 0, 1), 0, 1)
    level = np.round(heat * 255).astype(np.uint8)
    Image.fromarray(np.stack([level] * 4, axis=-1), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
