#!/usr/bin/env python3
"""Paints a gallery picture: a city by a harbour at night.

    harbour_night.py OUT.jpg [--regions OUT.txt] [--size WxH]

A clear dark sky above the skyline (room for stars), towers with lit windows along the
far quay, and the harbour's water below, which mirrors the lights in long rippled streaks.
--regions writes "name left top right bottom" lines in pixels: sky, skyline, harbour
(the water) and lights (the band of the water where the reflections are brightest)."""
import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from painting import fbm1d, fbm2d, gradient, over, paint_main

SEED = 20261219


def skyline(rng, w, h, quay):
    """The towers: an RGB layer, its coverage, and the lit windows as a glow layer."""
    shape = Image.new("L", (w, h), 0)
    colour = Image.new("RGB", (w, h), (0, 0, 0))
    lights = Image.new("L", (w, h), 0)
    ds, dc, dl = ImageDraw.Draw(shape), ImageDraw.Draw(colour), ImageDraw.Draw(lights)
    tops = []
    for layer, (low, high, tone, lit) in enumerate([(0.16, 0.42, 34, 0.18), (0.08, 0.30, 20, 0.32)]):
        x = -20
        while x < w:
            bw = int(rng.uniform(50, 150))
            # Taller towers towards the middle of the bay.
            centre = np.exp(-((x + bw / 2 - w * 0.55) / (w * 0.28)) ** 2)
            # The sky above a third of the height stays clear.
            bh = int(h * rng.uniform(low, high) * (0.55 + 0.7 * centre))
            most = quay - h * 0.36
            if bh > most:
                bh = int(most - rng.uniform(0, 0.5) ** 2 * h * 0.25)
            top = quay - bh
            t = tone + rng.uniform(-6, 6)
            body = (int(t * 0.8), int(t * 0.85), int(t * 1.3))
            ds.rectangle([x, top, x + bw, quay], fill=255)
            dc.rectangle([x, top, x + bw, quay], fill=body)
            tops.append(top)
            if rng.uniform() < 0.25:  # a spire with a red light
                sx = x + bw // 2
                ds.line([(sx, top), (sx, top - 40)], fill=255, width=3)
                dc.line([(sx, top), (sx, top - 40)], fill=body, width=3)
                dl.ellipse([sx - 3, top - 44, sx + 3, top - 38], fill=255)
                dc.ellipse([sx - 3, top - 44, sx + 3, top - 38], fill=(255, 60, 50))
            # Windows on a grid, some rows of offices all lit.
            cols, rows = max(2, bw // 14), max(3, bh // 18)
            for r in range(rows - 1):
                row_lit = lit * (3 if rng.uniform() < 0.1 else 1)
                for c in range(cols):
                    if rng.uniform() < row_lit:
                        wx = x + 5 + c * (bw - 8) / cols
                        wy = top + 8 + r * (bh - 10) / rows
                        warm = rng.uniform()
                        col = (255, int(200 + 40 * warm), int(120 + 90 * warm))
                        dc.rectangle([wx, wy, wx + 6, wy + 8], fill=col)
                        dl.rectangle([wx, wy, wx + 6, wy + 8], fill=int(150 + 100 * warm))
            x += bw + int(rng.uniform(-30, 10)) if layer == 0 else bw + int(rng.uniform(0, 40))
    return (np.asarray(colour, float), np.asarray(shape, float) / 255, np.asarray(lights, float) / 255,
            min(tops))


def vertical_blur(a, radius):
    """A box blur of each column over 2 * radius + 1 rows (edges repeated)."""
    padded = np.pad(a, ((radius + 1, radius), (0, 0)), mode="edge")
    sums = np.cumsum(padded, axis=0)
    return (sums[2 * radius + 1:] - sums[:-2 * radius - 1]) / (2 * radius + 1)


def paint(w, h):
    rng = np.random.default_rng(SEED)
    quay = int(h * 0.64)
    ys = np.arange(h)[:, None] / h
    xs = np.arange(w)[None, :] / w

    # The sky: deep blue at the top, the city's orange glow along the skyline.
    sky = gradient([(0.0, (4, 6, 20)), (0.30, (8, 12, 36)), (0.50, (26, 26, 58)), (0.60, (70, 48, 60)),
                    (0.64, (110, 70, 60)), (1.0, (110, 70, 60))], h)
    img = np.repeat(sky[:, None, :], w, axis=1)
    haze = fbm2d(rng, h // 4, w // 4, octaves=5, base=3, stretch=(3.0, 0.7))
    haze = np.asarray(Image.fromarray((haze * 255).astype(np.uint8)).resize((w, h), Image.BILINEAR), float) / 255
    img = over(img, (60, 44, 70), np.clip((haze - 0.45) * 1.6, 0, 1) * np.clip((ys - 0.30) / 0.3, 0, 1) * 0.6)
    # The moon, high on the left, but far enough in that a 5:4 screen, which cuts the
    # picture's sides, still shows it and the beams it throws.
    moon = np.sqrt((xs * w - w * 0.22) ** 2 + (ys * h - h * 0.17) ** 2)
    img = over(img, (120, 120, 150), np.clip(np.exp(-moon / 90) * 0.5, 0, 1))
    img = over(img, (236, 232, 214), np.clip((34 - moon) / 2, 0, 1))

    # Far towers in the haze behind the city.
    far = fbm1d(rng, w, 6, 0.5)
    steps = np.repeat(far[::40], 40)[:w]
    far_top = quay - h * (0.22 + 0.16 * steps)
    img = over(img, (34, 30, 60), np.clip((np.arange(h)[:, None] - far_top[None, :]) / 2, 0, 1) * 0.8)
    colour, shape, lights, top = skyline(rng, w, h, quay)
    img = over(img, colour, shape)
    glow = np.asarray(Image.fromarray((lights * 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(6)), float)
    img = img + glow[..., None] / 255 * np.array([90, 60, 30]) * 0.8

    # The quay: a dark wall with a row of lamps.
    img[quay:quay + 10] = np.array([14, 14, 22])
    lamp_glow = np.zeros((h, w))
    for lx in np.arange(60, w, 170) + rng.uniform(-20, 20, len(np.arange(60, w, 170))):
        d = np.sqrt((xs * w - lx) ** 2 + (ys * h - (quay - 14)) ** 2)
        lamp_glow += np.exp(-d / 10) + 0.25 * np.exp(-d / 60)
    img = over(img, (255, 214, 150), np.clip(lamp_glow, 0, 1))

    # The water mirrors the city, its rows shifted by ripples that grow towards the viewer
    # and the lights drawn out into long soft streaks.
    rows = h - quay - 10
    above = img[quay - rows:quay][::-1].copy()
    ripple = fbm1d(rng, rows, 8, 0.55)
    water = np.zeros((rows, w, 3))
    for r in range(rows):
        t = r / rows
        shift = int(ripple[r] * (4 + 40 * t) + np.sin(r * 0.35) * (1 + 6 * t))
        water[r] = np.roll(above[min(rows - 1, int(r * 0.8))], shift, axis=0)
    water = np.asarray(Image.fromarray(np.clip(water, 0, 255).astype(np.uint8))
                       .filter(ImageFilter.GaussianBlur(2.5)), float)
    water = vertical_blur(water.reshape(rows, -1), 5).reshape(rows, w, 3)
    depth = np.linspace(0.62, 0.34, rows)[:, None, None]
    water = water * depth + np.array([4, 8, 18]) * np.linspace(1, 2, rows)[:, None, None]
    streak = vertical_blur(np.clip(water.max(axis=2) - 40, 0, None), 24) / 255
    water = water + np.clip(streak * 2.2, 0, 1)[..., None] * np.array([120, 90, 50])
    # Small glints where the ripples catch the lamps.
    glint = (fbm2d(rng, rows // 2, w // 2, octaves=4, base=40, stretch=(0.3, 3.0)) > 0.72).astype(np.uint8) * 255
    glint = np.asarray(Image.fromarray(glint).resize((w, rows), Image.BILINEAR), float) / 255
    water = over(water, (255, 210, 150), glint * np.clip(streak * 3, 0, 1) * 0.6)
    img[quay + 10:] = water

    # Boats moored in the foreground on the right, dark hulls with a cabin light each.
    d = Image.new("L", (w, h), 0)
    draw = ImageDraw.Draw(d)
    boat_lights = []
    for bx, by, bw in [(1380, 935, 260), (1640, 990, 300)]:
        draw.polygon([(bx, by), (bx + bw, by), (bx + bw - 30, by + 55), (bx + 25, by + 55)], fill=255)
        draw.rectangle([bx + bw * 0.3, by - 38, bx + bw * 0.62, by], fill=255)
        draw.line([(bx + bw * 0.45, by - 38), (bx + bw * 0.45, by - 190)], fill=255, width=4)
        boat_lights.append((bx + bw * 0.52, by - 22))
    hulls = np.asarray(d.filter(ImageFilter.GaussianBlur(0.8)), float) / 255
    img = over(img, (8, 8, 14), hulls)
    for lx, ly in boat_lights:
        dist = np.sqrt((xs * w - lx) ** 2 + (ys * h - ly) ** 2)
        img = over(img, (255, 200, 120), np.clip(np.exp(-dist / 6) + 0.2 * np.exp(-dist / 40), 0, 1))

    # A vignette.
    v = 1 - 0.28 * (((xs - 0.5) * 1.2) ** 2 + ((ys - 0.5) * 1.3) ** 2)
    img = img * v[..., None]
    regions = {
        "sky": (0, 0, w, int(top) - 50),
        "skyline": (0, int(top) - 45, w, quay),
        "harbour": (0, quay + 10, w, h),
        "lights": (int(w * 0.2), quay + 10, int(w * 0.9), int(quay + 10 + rows * 0.55)),
    }
    return np.clip(img, 0, 255).astype(np.uint8), regions


if __name__ == "__main__":
    paint_main(paint)
