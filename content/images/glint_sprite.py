#!/usr/bin/env python3
"""Paints a glint: a hot white point with long thin rays in a cross and shorter ones on
the diagonals, on transparent black (alpha carries the shape; the colour comes from the
quads). The bling draws it as its flash.

    glint_sprite.py OUT.png [--size N]"""
import numpy as np

from square_canvas import grid, read_arguments, save_rgba


def main():
    args = read_arguments(__doc__)
    ys, xs = grid(args.size)
    r = np.sqrt(xs ** 2 + ys ** 2)
    core = np.exp(-(r / 0.06) ** 2)
    cross = (np.exp(-(ys / 0.018) ** 2) + np.exp(-(xs / 0.018) ** 2)) * np.clip(1 - r, 0, 1) ** 1.5
    d1, d2 = (xs + ys) / np.sqrt(2), (xs - ys) / np.sqrt(2)
    diagonal = 0.5 * (np.exp(-(d1 / 0.015) ** 2) + np.exp(-(d2 / 0.015) ** 2)) * np.clip(1 - r * 1.8, 0, 1) ** 2
    halo = 0.25 * np.exp(-(r / 0.2) ** 2)
    alpha = np.clip(core + cross + diagonal + halo, 0, 1) * np.clip((1 - r) * 6, 0, 1)
    save_rgba(args.out, 1.0, alpha)


if __name__ == "__main__":
    main()
