#!/usr/bin/env python3
"""Paints one ray of an aurora curtain: a vertical band of light, brightest and green just
above its lower edge, thinning upwards into violet, soft at both sides (the curtain is many of
these side by side; the quads give the overall colour and brightness).

    aurora_streak.py OUT.png [--size N]   (N wide, 4 N tall)"""
import numpy as np

from square_canvas import read_arguments, save_rgba
from PIL import Image


def main():
    args = read_arguments(__doc__, default_size=32)
    w = args.size
    h = 4 * w
    y = (np.arange(h)[:, None] + 0.5) / h        # 0 at the top, 1 at the bottom
    x = (np.arange(w)[None, :] + 0.5) / w * 2 - 1
    across = np.exp(-(x / 0.5) ** 2)
    # Brightest just above its lower edge, thinning out upwards, soft at both ends.
    up = 1.0 - y
    along = np.clip(up / 0.07, 0, 1) * (1 - up) ** 1.4
    alpha = np.clip(along * across, 0, 1)
    top = np.array([0.75, 0.35, 1.0])
    bottom = np.array([0.45, 1.0, 0.7])
    t = np.clip(y, 0, 1)[..., None]
    rgb = top * (1 - t ** 0.6) + bottom * t ** 0.6
    rgba = np.zeros((h, w, 4))
    rgba[..., :3] = np.broadcast_to(rgb, (h, w, 3))
    rgba[..., 3] = alpha
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
