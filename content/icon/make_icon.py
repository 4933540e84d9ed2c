#!/usr/bin/env python3
"""Draws the screensaver's icon: a night landscape with a moon and a glint of water,
written as a Windows .ico with 16, 32, 48 and 256 pixel images."""
import math
import sys

from PIL import Image, ImageDraw


def draw(size: int) -> Image.Image:
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = size * 0.06
    # Rounded square with a vertical dusk gradient.
    sky = Image.new("RGBA", (size, size))
    for y in range(size):
        t = y / max(1, size - 1)
        c = (int(20 + 60 * t), int(30 + 40 * t), int(90 + 70 * (1 - t)), 255)
        ImageDraw.Draw(sky).line([(0, y), (size, y)], fill=c)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=max(1, int(r * 2)), fill=255)
    img.paste(sky, (0, 0), mask)
    # Moon.
    m = size * 0.18
    cx, cy = size * 0.68, size * 0.30
    d.ellipse([cx - m, cy - m, cx + m, cy + m], fill=(250, 240, 200, 255))
    # Hills.
    pts = [(0, size)]
    for i in range(33):
        x = size * i / 32
        y = size * (0.62 + 0.08 * math.sin(i / 32 * math.pi * 2.2 + 0.7))
        pts.append((x, y))
    pts.append((size, size))
    d.polygon(pts, fill=(18, 50, 40, 255))
    # Water with a moon glint.
    d.rectangle([0, size * 0.78, size, size], fill=(20, 45, 95, 255))
    for k in range(3):
        y = size * (0.82 + 0.05 * k)
        w = size * (0.10 - 0.025 * k)
        d.line([(cx - w, y), (cx + w, y)], fill=(240, 230, 190, 255), width=max(1, size // 48))
    img.putalpha(Image.composite(img.getchannel("A"), Image.new("L", (size, size), 0), mask))
    return img


def main() -> None:
    out = sys.argv[1]
    big = draw(256)
    big.save(out, format="ICO", sizes=[(16, 16), (32, 32), (48, 48), (256, 256)])


if __name__ == "__main__":
    main()
