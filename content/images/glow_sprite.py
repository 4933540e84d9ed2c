#!/usr/bin/env python3
"""Paints a round glow on transparent black: full white coverage at the centre falling off
smoothly to nothing at the edge (alpha carries the shape; the colour comes from the quads).
A higher --falloff gives a tighter, brighter core (sparks); a lower one a wide halo.

    glow_sprite.py OUT.png [--size N] [--falloff F]"""
import argparse

import numpy as np

from square_canvas import grid, save_rgba


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=64)
    parser.add_argument("--falloff", type=float, default=3.0)
    args = parser.parse_args()
    ys, xs = grid(args.size)
    r = np.sqrt(xs ** 2 + ys ** 2)
    glow = np.exp(-args.falloff * r ** 2) - np.exp(-args.falloff)
    glow = glow / (1 - np.exp(-args.falloff))
    # A small hot centre on top of the glow, and nothing past the circle.
    core = np.exp(-(r / 0.12) ** 2)
    alpha = np.clip(np.maximum(glow, core), 0, 1) * (r < 1)
    save_rgba(args.out, 1.0, alpha)


if __name__ == "__main__":
    main()
