#!/usr/bin/env python3
"""Paints the frames of a gull in flight for the path-walking sprite: a white body with
grey wings tipped black, flying to the right, its wings beating from raised to lowered and
back over the frames. PREFIX_<frame>.png.

    gull_frames.py PREFIX [--frames N] [--size N]   (2 N wide, N tall)"""
import argparse

import numpy as np
from PIL import Image, ImageDraw

SUPER = 4


def wing(draw, base, span, lift, sweep, s):
    """A broad wing from `base`: out and up (or down) by `lift`, swept back, a dark tip."""
    front = (base[0] + 0.22 * s, base[1])
    back = (base[0] - 0.12 * s, base[1])
    elbow = (base[0] - sweep * 0.25 * s, base[1] - lift * 0.6 * s)
    elbow_front = (elbow[0] + 0.2 * s, elbow[1])
    tip = (base[0] - sweep * s, base[1] - lift * s)
    draw.polygon([back, front, elbow_front, tip, elbow], fill=(178, 186, 196, 255))
    t = 0.72
    a = (elbow[0] + (tip[0] - elbow[0]) * t, elbow[1] + (tip[1] - elbow[1]) * t)
    b = (elbow_front[0] + (tip[0] - elbow_front[0]) * t, elbow_front[1] + (tip[1] - elbow_front[1]) * t)
    draw.polygon([a, b, tip], fill=(30, 30, 34, 255))


def frame(n: int, k: int, frames: int) -> Image.Image:
    w, h = 2 * n * SUPER, n * SUPER
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    lift = np.cos(2 * np.pi * k / frames) * 0.48
    body_y = h * 0.55
    base = (w * 0.5, body_y)
    # The far wing first, a little darker and shorter.
    wing(draw, (base[0] + 0.02 * w, base[1]), 1, lift * 0.8, 0.38, h)
    draw.ellipse([w * 0.3, body_y - h * 0.09, w * 0.72, body_y + h * 0.09], fill=(245, 245, 242, 255))
    draw.ellipse([w * 0.66, body_y - h * 0.1, w * 0.78, body_y + h * 0.04], fill=(250, 250, 248, 255))
    draw.polygon([(w * 0.78, body_y - h * 0.04), (w * 0.84, body_y - h * 0.01), (w * 0.78, body_y + h * 0.01)],
                 fill=(236, 176, 40, 255))
    draw.polygon([(w * 0.32, body_y - h * 0.05), (w * 0.2, body_y - h * 0.1), (w * 0.22, body_y + h * 0.06)],
                 fill=(236, 236, 232, 255))
    wing(draw, base, 1, lift, 0.45, h)
    return image.resize((2 * n, n), Image.LANCZOS)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("prefix")
    parser.add_argument("--frames", type=int, default=6)
    parser.add_argument("--size", type=int, default=48)
    args = parser.parse_args()
    for k in range(args.frames):
        frame(args.size, k, args.frames).save(f"{args.prefix}_{k}.png")


if __name__ == "__main__":
    main()
