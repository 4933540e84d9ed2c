#!/usr/bin/env python3
"""Paints an autumn leaf for the scattered objects, laid over the leaf mesh flat (u
across the blade, v from its tip down to the stalk): a blade that turns from red at
its edge to gold at its midrib, with a darker midrib and side veins and a few dark
specks; outside the blade it is transparent.

    leaf_texture.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments


def main():
    args = read_arguments(__doc__, default_size=128)
    n = args.size
    v, u = (np.mgrid[0:n, 0:n] + 0.5) / n
    # The blade's half-width at each v, as the mesh builds it (a fraction of the width).
    half = 0.5 * np.sin(np.pi * v) ** 0.8 * (1 - 0.25 * (1 - v))
    x = u - 0.5
    across = np.abs(x) / np.maximum(half, 1e-6)  # 0 on the midrib, 1 at the edge
    rng = np.random.default_rng(71)
    red = np.array([0.72, 0.14, 0.05])
    gold = np.array([0.93, 0.62, 0.12])
    colour = gold + (red - gold) * np.clip(across ** 1.5 + 0.25 * (1 - v), 0, 1)[..., None]
    # Side veins leave the midrib towards the tip, every ~0.09 of the length.
    phase = (v + np.abs(x) * 1.1) / 0.09
    side = np.exp(-((phase - np.round(phase)) / 0.09) ** 2) * (across < 0.9) * (v > 0.1)
    midrib = np.exp(-(x / 0.012) ** 2) * (v > 0.03)
    vein = np.clip(0.55 * side + 0.8 * midrib, 0, 1)
    colour = colour * (1 - 0.45 * vein[..., None])
    specks = rng.random((n, n)) > 0.996
    colour = np.where(specks[..., None], colour * 0.45, colour)
    colour = colour * (0.9 + 0.2 * rng.random((n, n)))[..., None]
    alpha = np.clip((1 - across) * half * n * 0.9, 0, 1)
    # The stalk below the blade.
    stalk = (np.abs(x) < 0.012) & (v > 0.93)
    alpha = np.where(stalk, 1.0, alpha)
    colour = np.where(stalk[..., None], np.array([0.45, 0.25, 0.08]), colour)
    rgba = np.concatenate([np.clip(colour, 0, 1), alpha[..., None]], axis=-1)
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
