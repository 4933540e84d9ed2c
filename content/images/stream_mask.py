#!/usr/bin/env python3
"""Paints the mask of the demo's waterfall effect: a 512 x 512 image laid over the whole
picture whose alpha says how much of the effect shows. It is opaque over the falling water
and fades out toward the fall's edges, so that the flowing layers blend into the still
picture instead of ending at a hard rectangle. At the top it stays clear down to below the
rim (the layers sample the scene above them and must not carry the sky over the rim).

    stream_mask.py OUT.png --regions REGIONS.txt [--picture WxH]"""
import argparse

import numpy as np
from PIL import Image

SIZE = 512
SIDE_FADE = 14      # picture pixels over which the effect fades out at each side
TOP_CLEAR = 34      # picture pixels below the rim before the effect begins
TOP_FADE = 60       # then it reaches full strength over this many
BOTTOM_FADE = 24    # and fades out into the lake over this many


def ramp(x, start, length):
    """0 before start, 1 after start + length, smooth (smoothstep) between."""
    t = np.clip((x - start) / float(length), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--regions", required=True)
    ap.add_argument("--picture", default="1920x1080")
    args = ap.parse_args()
    width, height = (int(v) for v in args.picture.split("x"))
    regions = {}
    with open(args.regions) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 5:
                regions[parts[0]] = [float(v) for v in parts[1:]]
    left, top, right, bottom = regions["waterfall"]

    # Sample centres of the mask's texels in picture pixels.
    xs = (np.arange(SIZE) + 0.5) * width / SIZE
    ys = (np.arange(SIZE) + 0.5) * height / SIZE
    across = ramp(xs, left, SIDE_FADE) * (1 - ramp(xs, right - SIDE_FADE, SIDE_FADE))
    down = ramp(ys, top + TOP_CLEAR, TOP_FADE) * (1 - ramp(ys, bottom - BOTTOM_FADE, BOTTOM_FADE))
    alpha = np.outer(down, across)

    rgba = np.full((SIZE, SIZE, 4), 255, dtype=np.uint8)
    rgba[..., 3] = np.round(alpha * 255).astype(np.uint8)
    Image.fromarray(rgba, "RGBA").save(args.out)


if __name__ == "__main__":
    main()
