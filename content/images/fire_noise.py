#!/usr/bin/env python3
"""Paints the fire's noise image (common_res.dll image 8): three independent smooth value
noises that tile in both directions, coarse in red, finer in green, finest in blue. The
fire scrolls one copy per channel upwards at its own rate and bends its flames by their
mean, so each channel averages mid-grey.

    fire_noise.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments
from value_noise import tiled_noise

SEED = 23


def main():
    args = read_arguments(__doc__, 256)
    rng = np.random.default_rng(SEED)
    n = args.size
    channels = [tiled_noise(rng, n, 3, 4), tiled_noise(rng, n, 3, 8), tiled_noise(rng, n, 3, 16)]
    rgb = np.stack(channels, axis=-1)
    Image.fromarray(np.round(rgb * 255).astype(np.uint8), "RGB").save(args.out)


if __name__ == "__main__":
    main()
