#!/usr/bin/env python3
"""Draws the text images of the gallery's text objects as an authoring tool would have
rendered them: antialiased letters in DejaVu faces on a transparent ground, some with a
soft halo or a plaque behind them. Straight (not premultiplied) alpha; the colour under
transparent pixels is the letters' own, so filtering leaves no dark fringe.

    text_images.py OUT.png --kind title|ticker|link|old_title|old_plaque|old_credits|old_link"""
import argparse

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONTS = "/usr/share/fonts/truetype/dejavu/"

# kind: (size, lines, face, points, colour (top, bottom), halo (rgb, strength, radius), underline)
KINDS = {
    "title": ((840, 150), ["Harbour Lights"], "DejaVuSerif-Bold.ttf", 92,
              ((255, 236, 190), (236, 168, 72)), ((20, 12, 4), 0.75, 7), False),
    "ticker": ((900, 56), ["Ferry to the islands at nine  \u00b7  lanterns on the quay"], "DejaVuSans.ttf", 34,
               ((255, 255, 255), (214, 232, 255)), ((0, 10, 30), 0.8, 4), False),
    "link": ((520, 52), ["www.zentavo.example  \u203a"], "DejaVuSans-Bold.ttf", 32,
             ((150, 215, 255), (110, 185, 255)), ((0, 8, 24), 0.7, 4), True),
    "old_title": ((640, 130), ["Seaside Cliffs"], "DejaVuSerif-BoldItalic.ttf", 84,
                  ((255, 255, 255), (236, 244, 255)), None, False),
    "old_credits": ((520, 330), ["Painted in light", "Music of the waves", "\u2014 Zentavo \u2014"],
                    "DejaVuSerifCondensed-Italic.ttf", 52, ((255, 250, 236), (255, 226, 170)),
                    ((10, 20, 40), 0.6, 5), False),
    "old_link": ((440, 52), ["Walk the cliff path  \u203a"], "DejaVuSans-Bold.ttf", 32,
                 ((255, 244, 200), (255, 214, 120)), ((30, 16, 0), 0.7, 4), True),
}


def letters(size, lines, face, points, underline):
    """The letters' coverage (0..1), the lines centred in the image."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    font = ImageFont.truetype(FONTS + face, points)
    ascent, descent = font.getmetrics()
    line_height = ascent + descent
    top = (size[1] - line_height * len(lines)) / 2
    for i, line in enumerate(lines):
        width = draw.textlength(line, font=font)
        x = (size[0] - width) / 2
        y = top + i * line_height
        draw.text((x, y), line, font=font, fill=255)
        if underline:
            base = y + ascent + max(2, points // 10)
            draw.rectangle([x, base, x + width, base + max(2, points // 14)], fill=255)
    return np.asarray(mask, dtype=np.float64) / 255.0


def plaque(size):
    """A dark glassy plaque with rounded corners and a thin light rim."""
    w, h = size
    scale = 4
    big = Image.new("L", (w * scale, h * scale), 0)
    ImageDraw.Draw(big).rounded_rectangle([6 * scale, 6 * scale, (w - 6) * scale, (h - 6) * scale],
                                          radius=28 * scale, fill=255)
    shape = np.asarray(big.resize(size, Image.LANCZOS), dtype=np.float64) / 255.0
    inner = np.asarray(Image.fromarray((shape * 255).astype(np.uint8)).filter(ImageFilter.MinFilter(5)),
                       dtype=np.float64) / 255.0
    rim = np.clip(shape - inner, 0, 1)
    ys = np.linspace(0, 1, h)[:, None]
    rgb = np.zeros((h, w, 3))
    rgb[..., 0] = 14 + 20 * (1 - ys)
    rgb[..., 1] = 28 + 26 * (1 - ys)
    rgb[..., 2] = 46 + 30 * (1 - ys)
    rgb = rgb * (1 - rim[..., None]) + np.array([200, 220, 240]) * rim[..., None]
    alpha = shape * 0.55 + rim * 0.35
    return rgb, alpha


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--kind", required=True, choices=sorted(KINDS) + ["old_plaque"])
    args = parser.parse_args()
    if args.kind == "old_plaque":
        rgb, alpha = plaque((640, 130))
    else:
        size, lines, face, points, colours, halo, underline = KINDS[args.kind]
        text = letters(size, lines, face, points, underline)
        h = size[1]
        ys = np.linspace(0, 1, h)[:, None, None]
        top, bottom = np.array(colours[0], float), np.array(colours[1], float)
        fill = top * (1 - ys) + bottom * ys
        fill = np.broadcast_to(fill, (h, size[0], 3))
        if halo:
            halo_rgb, strength, radius = halo
            soft = Image.fromarray((text * 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(radius))
            halo_a = np.clip(np.asarray(soft, dtype=np.float64) / 255.0 * 2.2, 0, 1) * strength
        else:
            halo_rgb, halo_a = (0, 0, 0), np.zeros_like(text)
        alpha = text + halo_a * (1 - text)
        safe = np.where(alpha > 0, alpha, 1)
        rgb = (fill * text[..., None] + np.array(halo_rgb, float) * (halo_a * (1 - text))[..., None]) / safe[..., None]
        # Under clear pixels the letters' colour, so that filtering brings no dark fringe.
        rgb = np.where(alpha[..., None] > 0, rgb, fill)
    out = np.dstack([np.clip(rgb, 0, 255), np.clip(alpha, 0, 1) * 255]).round().astype(np.uint8)
    Image.fromarray(out, "RGBA").save(args.out)


if __name__ == "__main__":
    main()
