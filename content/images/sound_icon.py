#!/usr/bin/env python3
"""Paints the picture that stands for a sound item: a loudspeaker with three sound waves,
white on a deep blue rounded square.

    sound_icon.py OUT.png [--size N]"""
import numpy as np

from square_canvas import grid, read_arguments, save_rgba


def main():
    args = read_arguments(__doc__)
    n = args.size
    ys, xs = grid(n)
    # The rounded square behind.
    corner = np.maximum(np.abs(xs), np.abs(ys))
    tile = np.clip((0.92 - corner) * n / 2, 0, 1)
    # The speaker: a box and a cone widening to the right.
    box = (xs > -0.62) & (xs < -0.38) & (np.abs(ys) < 0.18)
    cone = (xs >= -0.38) & (xs < -0.08) & (np.abs(ys) < 0.18 + (xs + 0.38) * 1.3)
    speaker = box | cone
    # Three arcs to the right of the cone.
    r = np.sqrt((xs + 0.1) ** 2 + ys ** 2)
    angle = np.abs(np.arctan2(ys, xs + 0.1))
    waves = np.zeros_like(xs, dtype=bool)
    for radius in (0.28, 0.48, 0.68):
        waves |= (np.abs(r - radius) < 0.05) & (angle < 0.8)
    white = (speaker | waves).astype(float)
    rgb = np.stack([0.10 + 0.90 * white, 0.20 + 0.80 * white, 0.55 + 0.45 * white], axis=-1)
    save_rgba(args.out, rgb, tile)


if __name__ == "__main__":
    main()
