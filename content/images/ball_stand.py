#!/usr/bin/env python3
"""Paints the glass ball's stand (common_res.dll image 184): a turned wooden cup that
holds the ball from the front, a neck and a round foot, lit from the upper left, with a
brass ring at the cup's lip; transparent elsewhere. The image spans the stand's quad
(x -230.4 .. 232.9, y -372.19 .. -185.61 about the ball's centre, whose visible radius is
254), so the lip hugs the ball's lower part.

    ball_stand.py OUT.png [--width W] [--height H]"""
import argparse

import numpy as np
from PIL import Image

LEFT, RIGHT, BOTTOM, TOP = -230.4, 232.9, -372.19293, -185.61412
WOOD = np.array([0.42, 0.24, 0.12])
BRASS = np.array([0.95, 0.78, 0.42])


def turned(x, half_width):
    """Shade of a surface of revolution at x (lit from the upper left), 0 where x is outside."""
    nx = np.clip(x / np.maximum(half_width, 1e-6), -1, 1)
    facing = -0.55 * nx + 0.85 * np.sqrt(1 - nx ** 2)
    return np.clip(0.35 + 0.75 * facing, 0, 1.2), np.abs(x) < half_width


def ellipse_inside(x, y, cx, cy, a, b):
    return ((x - cx) / a) ** 2 + ((y - cy) / b) ** 2 <= 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--width", type=int, default=512)
    parser.add_argument("--height", type=int, default=256)
    args = parser.parse_args()
    ss = 3  # supersampled
    h, w = args.height * ss, args.width * ss
    v, u = (np.mgrid[0:h, 0:w] + 0.5) / np.array([h, w])[:, None, None]
    x = LEFT + u * (RIGHT - LEFT)
    y = TOP - v * (TOP - BOTTOM)
    rgb = np.zeros((h, w, 3))
    alpha = np.zeros((h, w))

    def paint(mask, colour, shade):
        rgb[mask] = (colour[None, :] * shade[mask][:, None])
        alpha[mask] = 1.0

    # The foot: a flat round disc seen from a little above, its rim darker.
    foot_top, foot_y, foot_a, foot_b = -345.0, -345.0, 214.0, 20.0
    side = (y < foot_y) & (y > foot_y - 14) & (np.abs(x) < foot_a * np.sqrt(np.clip(1 - ((y - foot_y) / 60) ** 2, 0, 1)))
    shade, _ = turned(x, np.full_like(x, foot_a))
    paint(side | ellipse_inside(x, y, 0, foot_y - 14, foot_a, foot_b), WOOD, shade * 0.7)
    paint(ellipse_inside(x, y, 0, foot_top, foot_a, foot_b), WOOD, shade * 1.05)
    # The neck: narrow in the middle, flaring into the foot and the cup.
    t = np.clip((y - foot_top) / (-238.0 - foot_top), 0, 1)
    neck_half = 38 + 60 * (1 - t) ** 3 + 90 * t ** 4
    shade, inside = turned(x, neck_half)
    paint(inside & (y > foot_top) & (y < -238.0), WOOD, shade)
    # The cup: the front half of a bowl whose lip rings the ball.
    lip_y, lip_a, lip_b = -214.0, 178.0, 24.0
    cup_depth = 26.0 + 24.0 * (1 - (np.clip(np.abs(x) / lip_a, 0, 1)) ** 2)
    below_lip = (y <= lip_y - lip_b * np.sqrt(np.clip(1 - (x / lip_a) ** 2, 0, 1)) + 2)
    bowl = (np.abs(x) < lip_a) & (y > lip_y - lip_b - cup_depth) & ~below_lip.__invert__()
    bowl &= y > -250 - 12 * (1 - (x / lip_a) ** 2)
    shade, _ = turned(x, np.full_like(x, lip_a))
    paint(bowl, WOOD, shade)
    # The brass ring along the lip's front.
    ring_edge = lip_y - lip_b * np.sqrt(np.clip(1 - (x / lip_a) ** 2, 0, 1))
    ring = (np.abs(x) < lip_a) & (y <= ring_edge + 2) & (y > ring_edge - 5)
    paint(ring, BRASS, shade * 1.1)

    rgba = np.concatenate([np.clip(rgb, 0, 1), alpha[..., None]], axis=-1)
    img = Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA")
    img.resize((args.width, args.height), Image.LANCZOS).save(args.out)


if __name__ == "__main__":
    main()
