#!/usr/bin/env python3
"""Paints the clock's dial, laid over the clock's plate from the front: a cream face
with a black minute track, heavier hour marks and Roman numerals, framed by a brass
bezel; outside the bezel it is transparent. The plate is twice as wide as it is high, so
the image is 2N x N pixels with the dial in its middle square, which is the clock's
whole rectangle. The hands reach to about two thirds of the square's half-width, so the
face fills the inner 0.70 of it and the bezel reaches to 0.78.

    clock_dial.py OUT.png [--size N]"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from square_canvas import grid, read_arguments

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
NUMERALS = ["XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"]
FACE, BEZEL = 0.70, 0.78


def main():
    args = read_arguments(__doc__, default_size=512)
    n = args.size
    ys, xs = grid(n)
    r = np.hypot(xs, ys)
    # The face: cream, warmer towards its rim; the bezel: brass lit from the top left.
    cream = np.array([0.97, 0.94, 0.84]) - 0.10 * np.clip((r / FACE) ** 3, 0, 1)[..., None] * np.array([0.3, 0.4, 0.6])
    light = np.clip(0.6 - 0.5 * (xs + ys) / np.maximum(r, 1e-6), 0.1, 1.1)
    ring = np.clip(1 - np.abs(r - (FACE + BEZEL) / 2) / ((BEZEL - FACE) / 2), 0, 1)
    brass = np.array([0.55, 0.40, 0.16])[None, None] * (0.55 + 0.7 * light * (0.4 + 0.6 * ring))[..., None]
    colour = np.where((r < FACE)[..., None], cream, np.clip(brass, 0, 1))
    edge = 1.5 / n * 2
    alpha = np.clip((BEZEL - r) / edge, 0, 1)
    rgba = np.concatenate([colour, alpha[..., None]], axis=-1)
    image = Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA")

    draw = ImageDraw.Draw(image)
    centre = n / 2
    scale = n / 2
    ink = (28, 24, 22, 255)
    def at(radius, angle):
        return centre + radius * scale * math.sin(angle), centre - radius * scale * math.cos(angle)
    # A thin circle inside the face, then the minute track and the hour marks.
    for radius, width in ((FACE - 0.015, max(1, n // 256)), (0.585, max(1, n // 340))):
        box = [centre - radius * scale, centre - radius * scale, centre + radius * scale, centre + radius * scale]
        draw.ellipse(box, outline=ink, width=width)
    for minute in range(60):
        angle = minute * math.pi / 30
        hour = minute % 5 == 0
        draw.line([at(0.585, angle), at(0.655 if hour else 0.625, angle)], fill=ink,
                  width=max(2, n // (80 if hour else 200)))
    font = ImageFont.truetype(FONT, max(8, n // 17))
    for hour, text in enumerate(NUMERALS):
        x, y = at(0.48, hour * math.pi / 6)
        draw.text((x, y), text, fill=ink, font=font, anchor="mm")
    wide = Image.new("RGBA", (2 * n, n), (0, 0, 0, 0))
    wide.paste(image, (n // 2, 0))
    wide.save(args.out)


if __name__ == "__main__":
    main()
