#!/usr/bin/env python3
"""Paints the splash shown while the show loads: a moonlit lake in a glowing disc with
the program's name beneath, on black (the loader draws it as a square on a black
screen, so the edges fade to pure black).

    splash.py OUT.jpg [--size N]"""
import argparse
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SEED = 5


def paint(n):
    rng = np.random.default_rng(SEED)
    ys, xs = np.mgrid[0:n, 0:n] / n
    cx, cy, r = 0.5, 0.43, 0.30
    d = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2)
    img = np.zeros((n, n, 3))

    # Inside the disc: a dusk sky over hills and a still lake.
    t = np.clip((ys - (cy - r)) / (2 * r), 0, 1)
    sky = np.stack([20 + 200 * t ** 3, 26 + 110 * t ** 2.5, 70 + 60 * t], axis=-1)
    horizon = cy + r * 0.28
    hills = horizon - r * (0.10 + 0.10 * np.sin(xs * 11 + 1.2) * np.cos(xs * 5.3) + 0.05 * np.sin(xs * 29))
    land = ys > hills
    scene = np.where(land[..., None], np.array([18, 16, 34.0]), sky)
    water = ys > horizon
    mirror_y = np.clip(2 * horizon - ys, 0, 1)
    mt = np.clip((mirror_y - (cy - r)) / (2 * r), 0, 1)
    mirrored = np.stack([20 + 200 * mt ** 3, 26 + 110 * mt ** 2.5, 70 + 60 * mt], axis=-1) * 0.6
    ripple = 0.5 + 0.5 * np.sin((ys - horizon) * n * 0.9 + np.sin(xs * 40) * 2)
    scene = np.where(water[..., None], mirrored * (0.85 + 0.15 * ripple[..., None]), scene)

    # The moon and its path on the water.
    mx, my, mr = cx + r * 0.28, cy - r * 0.38, r * 0.13
    md = np.sqrt((xs - mx) ** 2 + (ys - my) ** 2)
    glow = np.exp(-md / (mr * 1.8)) * 0.7
    scene = scene + glow[..., None] * np.array([255, 235, 200])
    moon = np.clip((mr - md) * n * 0.8, 0, 1)
    scene = scene * (1 - moon[..., None]) + moon[..., None] * np.array([255, 246, 222])
    path = water * np.exp(-((xs - mx) / (r * 0.06)) ** 2) * (ripple > 0.6) * np.exp(-(ys - horizon) / (r * 0.7))
    scene = scene + path[..., None] * np.array([230, 210, 170])
    for _ in range(60):
        sx, sy = rng.uniform(cx - r, cx + r), rng.uniform(cy - r, horizon - r * 0.25)
        if (sx - cx) ** 2 + (sy - cy) ** 2 < (r * 0.95) ** 2 and math.hypot(sx - mx, sy - my) > mr * 2:
            scene[int(sy * n), int(sx * n)] += rng.uniform(60, 200)

    disc = np.clip((r - d) * n * 0.7, 0, 1)
    img = scene * disc[..., None]
    # A soft halo and a thin bright rim around the disc.
    halo = np.exp(-np.maximum(d - r, 0) / 0.045) * (d > r * 0.98)
    img = img + halo[..., None] * np.array([90, 80, 150]) * 0.55
    rim = np.exp(-((d - r) * n / 1.6) ** 2)
    img = img + rim[..., None] * np.array([230, 210, 255]) * 0.8

    out = Image.fromarray(np.clip(img, 0, 255).astype(np.uint8))
    # The name, letter-spaced, and a fine rule under it.
    draw = ImageDraw.Draw(out)
    try:
        font = ImageFont.truetype(FONT, int(n * 0.085))
        small = ImageFont.truetype(FONT, int(n * 0.032))
    except OSError:
        font = small = ImageFont.load_default()
    name = "Z E N T A V O"
    w = draw.textlength(name, font=font)
    y = n * 0.79
    text = Image.new("L", out.size, 0)
    ImageDraw.Draw(text).text(((n - w) / 2, y), name, font=font, fill=255)
    glow_l = text.filter(ImageFilter.GaussianBlur(n * 0.012))
    arr = np.asarray(out, float)
    arr += (np.asarray(glow_l, float) / 255)[..., None] * np.array([120, 100, 200]) * 0.8
    arr = arr * (1 - np.asarray(text, float)[..., None] / 255) + \
        (np.asarray(text, float) / 255)[..., None] * np.array([240, 236, 255])
    out = Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8))
    draw = ImageDraw.Draw(out)
    line_y = int(n * 0.905)
    draw.line([(n * 0.36, line_y), (n * 0.64, line_y)], fill=(120, 110, 170), width=1)
    sub = "loading"
    sw = draw.textlength(sub, font=small)
    draw.text(((n - sw) / 2, n * 0.92), sub, font=small, fill=(150, 140, 190))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--size", type=int, default=512)
    args = ap.parse_args()
    paint(args.size).save(args.out, "JPEG", quality=92)


if __name__ == "__main__":
    main()
