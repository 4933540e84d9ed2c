#!/usr/bin/env python3
"""Paints the waterfall's noise map: smooth value noise that tiles in both directions
(the effect scrolls it with wrapping addressing), mid-grey on average so that it bends
the water both ways. Red and green carry two independent noises (the bend in u and v).

    water_noise.py OUT.png [--size N]"""
import argparse

import numpy as np
from PIL import Image

from value_noise import tiled_noise

SEED = 11


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    rng = np.random.default_rng(SEED)
    n = args.size
    red = tiled_noise(rng, n, 4)
    green = tiled_noise(rng, n, 4)
    rgb = np.stack([red, green, np.full((n, n), 0.5)], axis=-1)
    Image.fromarray(np.round(rgb * 255).astype(np.uint8), "RGB").save(args.out)


if __name__ == "__main__":
    main()
