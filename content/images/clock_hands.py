#!/usr/bin/env python3
"""Paints the clock hands' image. The player draws it over each hand, a thin strip whose
far end is the top row and whose tail is the bottom row, turning about a point 0.84 of
the way down: a blued-steel spade hand that tapers to a point, with a round boss at the
pivot and a short tail; across the strip (u) it is transparent at the sides.

    clock_hands.py OUT.png"""
import sys

import numpy as np
from PIL import Image

W, H = 32, 256
PIVOT = 0.84


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    v, u = (np.mgrid[0:H, 0:W] + 0.5) / np.array([H, W])[:, None, None]
    across = np.abs(u - 0.5) * 2  # 0 on the hand's line, 1 at the strip's sides
    # The hand's half-width (as a fraction of the strip) along its length: a point at the
    # top, a swelling spade before the pivot, a boss at the pivot and a thin tail.
    length = np.clip((PIVOT - v) / (PIVOT - 0.02), 0, 1)  # 0 at the pivot, 1 at the tip
    blade = 0.50 * (1 - length) ** 0.35 * (length > 0)
    spade = 0.95 * np.exp(-((length - 0.70) / 0.09) ** 2)
    width = np.maximum(blade, spade)
    width = np.where(v > PIVOT, 0.45 * (v < 0.985), width)
    width = np.minimum(width, 0.98) * (v > 0.02)
    boss = np.abs(v - PIVOT) < 0.028
    width = np.where(boss, 1.0, width)
    alpha = np.clip((width - across) * 6, 0, 1)
    steel = np.array([0.10, 0.12, 0.22])
    colour = steel[None, None] * (1 + 1.2 * (1 - across)[..., None] ** 4)
    colour = np.where(boss[..., None], np.array([0.62, 0.50, 0.22]), colour)
    rgba = np.concatenate([np.clip(colour, 0, 1), alpha[..., None]], axis=-1)
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(sys.argv[1])


if __name__ == "__main__":
    main()
