#!/usr/bin/env python3
"""Paints a puff of smoke: a soft round cloud, lumpy with a few octaves of value noise,
light grey with darker folds, thinning out towards its edge.

    smoke_puff.py OUT.png [--size N]"""
import numpy as np

from square_canvas import grid, read_arguments, save_rgba


def value_noise(n: int, cells: int, rng: np.random.Generator) -> np.ndarray:
    """Smooth noise in [0, 1] over an n x n grid from a cells x cells lattice (tiling)."""
    lattice = rng.random((cells, cells))
    t = np.arange(n) / n * cells
    i = np.floor(t).astype(int)
    f = t - i
    f = f * f * (3 - 2 * f)
    a = lattice[i % cells][:, i % cells]
    b = lattice[i % cells][:, (i + 1) % cells]
    c = lattice[(i + 1) % cells][:, i % cells]
    d = lattice[(i + 1) % cells][:, (i + 1) % cells]
    fx = f[None, :]
    fy = f[:, None]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def main():
    args = read_arguments(__doc__, default_size=128)
    n = args.size
    rng = np.random.default_rng(1907)
    ys, xs = grid(n)
    r = np.sqrt(xs ** 2 + ys ** 2)
    lumps = sum(value_noise(n, cells, rng) * weight for cells, weight in ((4, 0.5), (8, 0.3), (16, 0.2)))
    body = np.clip(1 - (r + 0.35 * (lumps - 0.5)) ** 2 * 1.4, 0, 1)
    alpha = body ** 1.6 * 0.85
    shade = 0.72 + 0.28 * lumps
    rgb = np.stack([shade, shade, shade * 1.02], axis=-1).clip(0, 1)
    save_rgba(args.out, rgb, alpha)


if __name__ == "__main__":
    main()
