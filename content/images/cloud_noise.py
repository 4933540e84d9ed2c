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

SEED = 23


def tiled_noise(rng, n, first_cells, octaves, persistence):
    """Sum of octaves of smoothstep-interpolated value noise, periodic over n pixels, 0..1."""
    total = np.zeros((n, n))
    amplitude, weight = 1.0, 0.0
    for k in range(octaves):
        cells = first_cells << k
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
        amplitude *= persistence
    total /= weight
    return (total - total.min()) / (total.max() - total.min())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    rng = np.random.default_rng(SEED)
    n = args.size
    base = tiled_noise(rng, n, 3, 5, 0.45)
    # Billows: the noise folded about its middle puffs the cores up; a soft contrast curve
    # leaves a third of the image nearly clear.
    billow = 1.0 - np.abs(2.0 * tiled_noise(rng, n, 6, 3, 0.45) - 1.0)
    thickness = np.clip(0.8 * base + 0.2 * billow, 0.0, 1.0)
    thickness = np.clip((thickness - 0.3) / 0.6, 0.0, 1.0)
    thickness = thickness * thickness * (3 - 2 * thickness)
    grey = np.round(thickness * 255).astype(np.uint8)
    Image.fromarray(np.stack([grey, grey, grey], axis=-1), "RGB").save(args.out)


if __name__ == "__main__":
    main()
