#!/usr/bin/env python3
"""Paints the frames of a falling-snow pattern: soft white flakes of a few sizes on
transparent black, in a square tile that wraps both ways. From one frame to the next each
flake falls 1 / N of the tile (the larger ones faster, by whole tiles over the loop) and
sways a little, so that the frames tile the picture and loop without a seam. The pattern
brush steps through them.

    snow_frames.py OUT_PREFIX [--frames N] [--size N]

writes OUT_PREFIX0.png to OUT_PREFIX<N-1>.png."""
import argparse

import numpy as np

from square_canvas import save_rgba

SEED = 17
FLAKES = 70


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("prefix")
    ap.add_argument("--frames", type=int, default=12)
    ap.add_argument("--size", type=int, default=128)
    args = ap.parse_args()
    n, frames = args.size, args.frames
    rng = np.random.default_rng(SEED)
    x0 = rng.random(FLAKES)
    y0 = rng.random(FLAKES)
    radius = rng.choice([0.008, 0.012, 0.018, 0.026], FLAKES, p=[0.4, 0.3, 0.2, 0.1])
    # Tiles fallen per loop: the big flakes (nearer) fall twice as far.
    fall = np.where(radius > 0.015, 2, 1)
    sway = rng.random(FLAKES) * 2 * np.pi
    brightness = 0.55 + 0.45 * rng.random(FLAKES)
    ys, xs = (np.mgrid[0:n, 0:n] + 0.5) / n
    for f in range(frames):
        phase = f / frames
        alpha = np.zeros((n, n))
        for k in range(FLAKES):
            cx = (x0[k] + 0.015 * np.sin(2 * np.pi * phase + sway[k])) % 1.0
            cy = (y0[k] + fall[k] * phase) % 1.0
            # The nearest copy of the flake across the tile's wrapping edges.
            dx = (xs - cx + 0.5) % 1.0 - 0.5
            dy = (ys - cy + 0.5) % 1.0 - 0.5
            d2 = (dx * dx + dy * dy) / (radius[k] ** 2)
            alpha = np.maximum(alpha, brightness[k] * np.exp(-d2))
        save_rgba(f"{args.prefix}{f}.png", (1.0, 1.0, 1.0), np.clip(alpha, 0, 1))


if __name__ == "__main__":
    main()
