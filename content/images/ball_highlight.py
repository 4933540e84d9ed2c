#!/usr/bin/env python3
"""Paints a highlight of the glass ball light, laid over the ball with alpha blending (the
ball fills the image's inscribed circle, radius 0.99 of its half side).

  --kind sheen (common_res.dll image 58): the glass itself: a broad soft reflection of a
      window at the upper left, a thin bright crescent along the upper-left rim and the rim
      darkening all round (glass seen edge-on reflects more and shows less).
  --kind spark (common_res.dll image 59): the sharp light: a hot point in the upper-left
      reflection and a faint second reflection low on the right, where light leaves the
      ball after crossing it.

    ball_highlight.py OUT.png --kind sheen|spark [--size N]"""
import argparse

import numpy as np
from PIL import Image

BALL = 0.99  # the ball's radius in the image (the mask's circle: 508 of 512)


def over(rgb, alpha, layer_rgb, layer_alpha):
    """Composites a layer over straight-alpha colour."""
    out_a = layer_alpha + alpha * (1 - layer_alpha)
    safe = np.where(out_a > 0, out_a, 1)
    out_rgb = (layer_rgb * layer_alpha[..., None] + rgb * (alpha * (1 - layer_alpha))[..., None]) / safe[..., None]
    return out_rgb, out_a


def sheen(xs, ys, r):
    rgb = np.zeros(r.shape + (3,))
    alpha = np.zeros(r.shape)
    inside = np.clip((BALL - r) * 200, 0, 1)
    # Rim: dark glass, strongest at the very edge.
    rim = np.clip((r - 0.62) / (BALL - 0.62), 0, 1) ** 2.2 * 0.55
    rgb, alpha = over(rgb, alpha, np.array([0.02, 0.04, 0.08]), rim * inside)
    # The window: four soft panes, bent along the ball (points near the rim are seen
    # more obliquely, so the reflection's edges curve), upper left.
    bend = 1 / (0.5 + 0.5 * np.sqrt(np.clip(1 - r ** 2, 0, 1)))
    bx, by = xs * bend, ys * bend
    u, v = (bx + 0.42) / 0.36, (by + 0.46) / 0.26
    window = np.clip(1 - (np.abs(u) ** 4 + np.abs(v) ** 4), 0, 1) ** 0.7
    bars = np.clip(np.minimum(np.abs(u), np.abs(v)) / 0.06, 0, 1) ** 2
    window *= (0.35 + 0.65 * bars) * 0.55 * np.clip(1.2 - r, 0, 1)
    rgb, alpha = over(rgb, alpha, np.array([1.0, 1.0, 1.0]), window * inside)
    # Crescent along the upper-left rim.
    angle = np.arctan2(ys, xs)
    towards = np.clip(np.cos(angle - np.arctan2(-0.7, -0.7)), 0, 1) ** 3
    crescent = np.exp(-((r - 0.93) / 0.025) ** 2) * towards * 0.8
    rgb, alpha = over(rgb, alpha, np.array([1.0, 1.0, 1.0]), crescent * inside)
    # A faint warm reflection of the floor along the bottom.
    floor = np.exp(-((r - 0.9) / 0.05) ** 2) * np.clip(ys / BALL, 0, 1) ** 2 * 0.25
    rgb, alpha = over(rgb, alpha, np.array([1.0, 0.85, 0.65]), floor * inside)
    return rgb, alpha


def spark(xs, ys, r):
    rgb = np.ones(r.shape + (3,))
    inside = np.clip((BALL - r) * 200, 0, 1)
    point = np.exp(-(((xs + 0.42) ** 2 + (ys + 0.47) ** 2) / 0.0018))
    halo = 0.35 * np.exp(-(((xs + 0.42) ** 2 + (ys + 0.47) ** 2) / 0.012))
    exit_light = 0.28 * np.exp(-(((xs - 0.5) / 0.22) ** 2 + ((ys - 0.62) / 0.1) ** 2))
    alpha = np.clip(point + halo + exit_light, 0, 1) * inside
    return rgb, alpha


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--kind", choices=["sheen", "spark"], required=True)
    parser.add_argument("--size", type=int, default=512)
    args = parser.parse_args()
    n = args.size
    ys, xs = (np.mgrid[0:n, 0:n] + 0.5) / n * 2 - 1
    r = np.sqrt(xs ** 2 + ys ** 2)
    rgb, alpha = (sheen if args.kind == "sheen" else spark)(xs, ys, r)
    rgba = np.concatenate([rgb, alpha[..., None]], axis=-1)
    Image.fromarray(np.round(np.clip(rgba, 0, 1) * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
