#!/usr/bin/env python3
"""Paints the frames of a candle flame for the frame-animated picture: a teardrop of fire,
white at its heart, yellow, then orange and a thin red rim, leaning and stretching a little
differently in every frame so that played in a loop it flickers. PREFIX_<frame>.png.

    flame_frames.py PREFIX [--frames N] [--size N]   (N wide, 2 N tall)"""
import argparse

import numpy as np
from PIL import Image


def frame(n: int, k: int, frames: int) -> Image.Image:
    w, h = n, 2 * n
    ys = (np.arange(h)[:, None] + 0.5) / h        # 0 top, 1 bottom
    xs = (np.arange(w)[None, :] + 0.5) / w * 2 - 1
    phase = 2 * np.pi * k / frames
    stretch = 1 + 0.08 * np.sin(phase) + 0.04 * np.sin(3 * phase + 1)
    lean = 0.10 * np.sin(phase + 0.7) + 0.05 * np.sin(2 * phase)
    t = np.clip((ys - 0.88) / -0.8 / stretch, 0, 1.2)   # 0 at the wick, 1 at the tip
    centre = lean * t ** 1.8
    width = 0.75 * np.sqrt(np.clip(t, 0, 1)) * (1 - np.clip(t, 0, 1)) ** 0.9 * 1.9 + 0.001
    d = np.abs(xs - centre) / width
    body = np.clip(1 - d, 0, 1) * (t <= 1) * np.clip((0.96 - ys) / 0.06, 0, 1)
    heat = body * np.clip(1.15 - t, 0, 1)
    rgb = np.stack([np.clip(0.8 + heat, 0, 1), np.clip(0.25 + 1.1 * heat, 0, 1),
                    np.clip(1.6 * heat - 0.6, 0, 1)], axis=-1)
    alpha = np.clip(body * 2.2, 0, 1) ** 1.2
    glow = 0.35 * np.exp(-((xs - centre * 0.5) ** 2 / 0.5 + (ys - 0.62) ** 2 / 0.08)) * (1 - alpha)
    rgba = np.zeros((h, w, 4))
    rgba[..., :3] = rgb * alpha[..., None] + np.array([1.0, 0.6, 0.2]) * glow[..., None]
    out_alpha = np.clip(alpha + glow, 0, 1)
    rgba[..., :3] = rgba[..., :3] / np.maximum(out_alpha[..., None], 1e-6)
    rgba[..., 3] = out_alpha
    return Image.fromarray(np.round(np.clip(rgba, 0, 1) * 255).astype(np.uint8), "RGBA")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("prefix")
    parser.add_argument("--frames", type=int, default=8)
    parser.add_argument("--size", type=int, default=64)
    args = parser.parse_args()
    for k in range(args.frames):
        frame(args.size, k, args.frames).save(f"{args.prefix}_{k}.png")


if __name__ == "__main__":
    main()
