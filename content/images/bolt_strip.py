#!/usr/bin/env python3
"""Paints the strip a lightning bolt is drawn with: across it (v) a hot white line that
glows out to nothing at the edges; along it (u) a faint flicker that tiles, so the bolt's
segments repeat it without seams.

    bolt_strip.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments


def main():
    args = read_arguments(__doc__, default_size=64)
    n = args.size
    u = (np.arange(n)[None, :] + 0.5) / n
    v = (np.arange(n)[:, None] + 0.5) / n * 2 - 1
    core = np.exp(-(v / 0.12) ** 2)
    glow = 0.55 * np.exp(-(v / 0.45) ** 2)
    flicker = 0.85 + 0.15 * np.sin(2 * np.pi * (u * 3 + 0.25)) * np.sin(2 * np.pi * u * 2)
    alpha = np.clip((core + glow) * flicker * np.clip((1 - np.abs(v)) * 5, 0, 1), 0, 1)
    white = np.clip(core * 1.2, 0, 1)
    rgb = np.stack([0.75 + 0.25 * white, 0.82 + 0.18 * white, np.ones_like(white)], axis=-1)
    rgba = np.zeros((n, n, 4))
    rgba[..., :3] = np.broadcast_to(rgb, (n, n, 3))
    rgba[..., 3] = np.broadcast_to(alpha, (n, n))
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
