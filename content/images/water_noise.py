#!/usr/bin/env python3
"""Paints the waterfall's noise map: smooth value noise that tiles in both directions
(the effect scrolls it with wrapping addressing), mid-grey on average so that it bends
the water both ways. Red and green carry two independent noises (the bend in u and v).

    water_noise.py OUT.png [--size N]"""
import argparse

import numpy as np
from PIL import Image

SEED = 11


def tiled_noise(rng, n, octaves):
    """Sum of octaves of bilinear value noise on periodic lattices, scaled to 0..1."""
    total = np.zeros((n, n))
    amplitude, weight = 1.0, 0.0
    for k in range(octaves):
        cells = 4 << k
        lattice = rng.random((cells, cells))
        coords = np.arange(n) * cells / n
        i0 = np.floor(coords).astype(int)
        f = coords - i0
        f = f * f * (3 - 2 * f)
        i1 = (i0 + 1) % cells
        a = lattice[np.ix_(i0, i0)]
        b = lattice[np.ix_(i0, i1)]
        c = lattice[np.ix_(i1, i0)]
        d = lattice[np.ix_(i1, i1)]
        fy, fx = f[:, None], f[None, :]
        total += amplitude * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
        weight += amplitude
        amplitude *= 0.5
    total /= weight
    return (total - total.min()) / (total.max() - total.min())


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
