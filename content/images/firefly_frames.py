#!/usr/bin/env python3
"""Paints the frames of a firefly's glow: a warm green-yellow point whose halo swells and
fades over the frames, on transparent black. The custom air brush steps through them.

    firefly_frames.py OUT_PREFIX [--frames N] [--size N]

writes OUT_PREFIX0.png to OUT_PREFIX<N-1>.png."""
import argparse

import numpy as np

from square_canvas import grid, save_rgba


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("prefix")
    ap.add_argument("--frames", type=int, default=8)
    ap.add_argument("--size", type=int, default=64)
    args = ap.parse_args()
    ys, xs = grid(args.size)
    r = np.sqrt(xs ** 2 + ys ** 2)
    colour = np.stack([np.full_like(r, 0.85), np.full_like(r, 1.0), np.full_like(r, 0.45)], axis=-1)
    for i in range(args.frames):
        # Bright, then dimming to almost nothing, then back: one blink over the frames.
        glow = 0.5 + 0.5 * np.cos(2 * np.pi * i / args.frames)
        core = np.exp(-(r / 0.07) ** 2) * (0.35 + 0.65 * glow)
        halo = 0.6 * glow * np.exp(-(r / (0.18 + 0.22 * glow)) ** 2)
        alpha = np.clip(core + halo, 0, 1) * np.clip((1 - r) * 5, 0, 1)
        save_rgba(f"{args.prefix}{i}.png", colour, alpha)


if __name__ == "__main__":
    main()
