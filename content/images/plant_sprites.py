#!/usr/bin/env python3
"""Paints the plants of the sprite objects' documents, each standing on the bottom edge of
its image (the objects sway it about its foot):

  grass   a tuft of tapering blades (128 x 256);
  flower  a daisy on a stem with two leaves (128 x 256);
  leaf    an autumn leaf for a stream of leaves (64 x 64, stalk down).

    plant_sprites.py OUT.png --kind grass|flower|leaf"""
import numpy as np

from sprite_canvas import blur, canvas, ellipse, mix, polyline_distance, read_arguments, save_rgba, smoothstep


def blade(xs, ys, foot_x, height, bend, width, w, h):
    """A blade from (foot_x, h) curving by `bend` pixels to its tip `height` above; its
    coverage and how far along it each pixel lies (0 foot .. 1 tip)."""
    t = np.clip((h - ys) / height, 0, 1)
    centre = foot_x + bend * t ** 2
    half = width * (1 - t) ** 0.8 + 0.6
    inside = (ys <= h) & (ys >= h - height)
    cover = smoothstep(half + 0.8, half - 0.8, np.abs(xs - centre)) * inside
    return cover, t


def grass(rng):
    w, h = 128, 256
    xs, ys = canvas(w, h)
    colour = np.zeros((h, w, 3))
    alpha = np.zeros((h, w))
    for i in range(7):
        foot = 40 + i * 8 + rng.uniform(-3, 3)
        height = rng.uniform(150, 250)
        bend = rng.uniform(-40, 40)
        cover, t = blade(xs, ys, foot, height, bend, rng.uniform(4, 7), w, h)
        green = mix((0.12, 0.32, 0.06), (0.55, 0.78, 0.25), t * 0.8 + rng.uniform(0, 0.2))
        # A lit edge along one side of the blade.
        colour = mix(colour, green, cover)
        alpha = np.maximum(alpha, cover)
    return colour, alpha


def flower():
    w, h = 128, 256
    xs, ys = canvas(w, h)
    stem_points = [(64, 256), (62, 200), (66, 140), (64, 84)]
    stem = smoothstep(3.5, 2.0, polyline_distance(xs, ys, stem_points))
    leaf_a = ellipse(xs - (ys - 190) * 0.6, ys, 44, 190, 18, 6)
    leaf_b = ellipse(xs + (ys - 160) * 0.6, ys, 86, 160, 18, 6)
    greens = np.clip(stem + leaf_a + leaf_b, 0, 1)
    colour = np.zeros((h, w, 3)) + np.array([0.2, 0.5, 0.12])
    alpha = greens.copy()
    # The bloom: sixteen white petals round a golden heart.
    angle = np.arctan2(ys - 64, xs - 64)
    r = np.hypot(xs - 64, ys - 64)
    petal_edge = 38 * (0.75 + 0.25 * np.abs(np.cos(angle * 8)))
    petals = smoothstep(petal_edge + 1.5, petal_edge - 1.5, r) * (r > 8)
    vein = 0.9 + 0.1 * np.abs(np.cos(angle * 8))
    colour = mix(colour, np.stack([vein, vein, vein * 0.95], axis=-1), petals)
    heart = ellipse(xs, ys, 64, 64, 12, 12)
    dots = 0.8 + 0.2 * np.sin(xs * 1.7) * np.sin(ys * 1.7)
    colour = mix(colour, np.stack([0.95 * dots, 0.7 * dots, 0.1 * dots], axis=-1), heart)
    alpha = np.clip(np.maximum(alpha, np.maximum(petals, heart)), 0, 1)
    shade = blur(petals, 2) - petals
    colour = colour * (1 - 0.2 * np.clip(shade, 0, 1)[..., None])
    return colour, alpha


def leaf():
    w = h = 64
    xs, ys = canvas(w, h)
    # A pointed oval leaf turned a little, its midrib, side veins and stalk.
    turn = 0.5
    u = (xs - 32) * np.cos(turn) - (ys - 30) * np.sin(turn)
    v = (xs - 32) * np.sin(turn) + (ys - 30) * np.cos(turn)
    half = 13 * np.sqrt(np.clip(1 - (v / 26) ** 2, 0, 1)) * (1 - 0.25 * (v / 26))
    serration = 1.2 * np.abs(np.sin(v * 0.9))
    body = smoothstep(half - serration + 1, half - serration - 1, np.abs(u)) * (np.abs(v) < 26)
    stalk = smoothstep(1.6, 0.6, np.abs(u)) * (v > 22) * (v < 32)
    alpha = np.clip(body + stalk, 0, 1)
    colour = mix((0.8, 0.2, 0.04), (0.97, 0.62, 0.08), smoothstep(-20, 24, v + np.abs(u)))
    rib = smoothstep(1.2, 0.2, np.abs(u)) * (np.abs(v) < 24)
    side = smoothstep(0.9, 0.1, np.abs((v - np.abs(u) * 0.8) % 7 - 3.5)) * body  # veins slanting up
    veins = np.clip(rib + 0.5 * side, 0, 1)
    colour = colour * (1 - 0.35 * veins[..., None])
    colour = mix(colour, (0.45, 0.2, 0.06), stalk)
    return colour, alpha


def main():
    args = read_arguments(__doc__, ["grass", "flower", "leaf"])
    rng = np.random.default_rng(args.seed)
    colour, alpha = {"grass": lambda: grass(rng), "flower": flower, "leaf": leaf}[args.kind]()
    save_rgba(args.out, colour, alpha)


if __name__ == "__main__":
    main()
