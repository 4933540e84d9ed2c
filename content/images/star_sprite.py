#!/usr/bin/env python3
"""Paints the twinkling stars' sprite: a white point with a soft halo and four thin
rays, on transparent black (alpha carries the shape; the colour comes from the quads).

    star_sprite.py OUT.png [--size N]"""
import numpy as np

from square_canvas import grid, read_arguments, save_rgba


def main():
    args = read_arguments(__doc__)
    n = args.size
    ys, xs = grid(n)
    r = np.sqrt(xs ** 2 + ys ** 2)
    core = np.exp(-(r / 0.08) ** 2)
    halo = 0.45 * np.exp(-(r / 0.35) ** 2)
    rays = 0.6 * (np.exp(-(ys / 0.025) ** 2) + np.exp(-(xs / 0.025) ** 2)) * np.clip(1 - r, 0, 1) ** 2
    alpha = np.clip(core + halo + rays, 0, 1) * np.clip((1 - r) * 4, 0, 1)
    save_rgba(args.out, 1.0, alpha)


if __name__ == "__main__":
    main()
