#!/usr/bin/env python3
"""Paints the twinkling stars' sprite: a white point with a soft halo and four thin
rays, on transparent black (alpha carries the shape; the colour comes from the quads).

    star_sprite.py OUT.png [--size N]"""
import argparse

import numpy as np
from PIL import Image


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=64)
    args = parser.parse_args()
    n = args.size
    ys, xs = (np.mgrid[0:n, 0:n] + 0.5) / n * 2 - 1
    r = np.sqrt(xs ** 2 + ys ** 2)
    core = np.exp(-(r / 0.08) ** 2)
    halo = 0.45 * np.exp(-(r / 0.35) ** 2)
    rays = 0.6 * (np.exp(-(ys / 0.025) ** 2) + np.exp(-(xs / 0.025) ** 2)) * np.clip(1 - r, 0, 1) ** 2
    alpha = np.clip(core + halo + rays, 0, 1) * np.clip((1 - r) * 4, 0, 1)
    rgba = np.zeros((n, n, 4))
    rgba[..., :3] = 1.0
    rgba[..., 3] = alpha
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
