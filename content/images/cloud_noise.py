#!/usr/bin/env python3
"""Paints the cloud image: billowing grey cloud thickness that tiles in both directions
(the cloud effect scrolls it with wrapping addressing). Octaves of smooth value noise on
periodic lattices, the larger ones weighted more, then shaped so that clear sky, thin veils
and thick cores all occur: the effect cuts it by its threshold and tints it by its two
colours.

    cloud_noise.py OUT.png [--size N]"""
import argparse

import numpy as np
from PIL import Image

from value_noise import tiled_noise

SEED = 23


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    rng = np.random.default_rng(SEED)
    n = args.size
    base = tiled_noise(rng, n, 5, first_cells=3, persistence=0.45)
    # Billows: the noise folded about its middle puffs the cores up; a soft contrast curve
    # leaves a third of the image nearly clear.
    billow = 1.0 - np.abs(2.0 * tiled_noise(rng, n, 3, first_cells=6, persistence=0.45) - 1.0)
    thickness = np.clip(0.8 * base + 0.2 * billow, 0.0, 1.0)
    thickness = np.clip((thickness - 0.3) / 0.6, 0.0, 1.0)
    thickness = thickness * thickness * (3 - 2 * thickness)
    grey = np.round(thickness * 255).astype(np.uint8)
    Image.fromarray(np.stack([grey, grey, grey], axis=-1), "RGB").save(args.out)


if __name__ == "__main__":
    main()
