#!/usr/bin/env python3
"""Paints the water's bump map (common_res.dll image 89): the slopes of a rippled water
surface that tiles in both directions, the slope along u in red and along v in green
(0.5 is flat), the height itself in blue. The surface is a broad swell of smooth value
noise with finer ripples on it and a faint set of crossing wavelets, as wind makes on a lake.

    water_bump.py OUT.png [--size N]"""
import numpy as np
from PIL import Image

from square_canvas import read_arguments
from value_noise import tiled_noise

SEED = 31


def main():
    args = read_arguments(__doc__, 256)
    n = args.size
    rng = np.random.default_rng(SEED)
    v, u = (np.mgrid[0:n, 0:n] + 0.5) / n
    tau = 2 * np.pi
    swell = tiled_noise(rng, n, 3, 4)
    ripples = tiled_noise(rng, n, 2, 16)
    wavelets = 0.5 + 0.5 * np.sin(tau * (9 * u + 4 * v) + 4 * swell) * np.sin(tau * (3 * u - 11 * v) + 3 * ripples)
    height = 0.55 * swell + 0.35 * ripples + 0.1 * wavelets
    du = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5
    dv = (np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)) * 0.5
    steepest = max(np.abs(du).max(), np.abs(dv).max())
    red = 0.5 + 0.5 * du / steepest
    green = 0.5 + 0.5 * dv / steepest
    blue = (height - height.min()) / (height.max() - height.min())
    rgb = np.stack([red, green, blue], axis=-1)
    Image.fromarray(np.round(rgb * 255).astype(np.uint8), "RGB").save(args.out)


if __name__ == "__main__":
    main()
