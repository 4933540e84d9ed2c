#!/usr/bin/env python3
"""Paints the explosion's two images:

  gradient  the fireball's colours by heat, left (cold) to right (hot): clear, deep red
            smoke, red, orange, yellow, white (256 x 4); the effect looks it up by heat;
  noise     billowing noise that tiles, two independent fields in red and green (256 x 256).

    explosion_images.py OUT.png --kind gradient|noise [--seed N]"""
import numpy as np
from PIL import Image

from sprite_canvas import read_arguments, save_rgba, tiled_noise

# Heat, colour, coverage.
STOPS = [(0.0, (0.0, 0.0, 0.0), 0.0), (0.18, (0.25, 0.05, 0.02), 0.35), (0.35, (0.7, 0.1, 0.02), 0.8),
         (0.55, (1.0, 0.4, 0.05), 1.0), (0.75, (1.0, 0.75, 0.2), 1.0), (0.9, (1.0, 0.95, 0.6), 1.0),
         (1.0, (1.0, 1.0, 0.95), 1.0)]


def gradient():
    heat = (np.arange(256) + 0.5) / 256
    positions = [s[0] for s in STOPS]
    rgb = np.stack([np.interp(heat, positions, [s[1][c] for s in STOPS]) for c in range(3)], axis=-1)
    alpha = np.interp(heat, positions, [s[2] for s in STOPS])
    return np.repeat(rgb[None], 4, axis=0), np.repeat(alpha[None], 4, axis=0)


def main():
    args = read_arguments(__doc__, ["gradient", "noise"])
    if args.kind == "gradient":
        save_rgba(args.out, *gradient())
        return
    rng = np.random.default_rng(args.seed)
    red = tiled_noise(rng, 256, 256, 5)
    green = tiled_noise(rng, 256, 256, 5)
    rgb = np.stack([red, green, np.full(red.shape, 0.5)], axis=-1)
    Image.fromarray(np.round(rgb * 255).astype(np.uint8), "RGB").save(args.out)


if __name__ == "__main__":
    main()
