#!/usr/bin/env python3
"""Paints the electric sprites, white and pale blue on transparent black (the objects tint
them):

  bolt       image 95 of common_res.dll: a thick crackling bolt across the image (256 x 64);
  bolt_fine  image 98: a thinner, sharper bolt with side sparks (256 x 64);
  bolt_glow  the soft band the glow of a discharge is drawn with (256 x 64);
  arcs       four frames side by side (512 x 128) of arcs jumping between two points.

A discharge stretches one bolt sprite along each segment of its chain and shows a random
half of the image's height: each half of a bolt image is a bolt of its own, level with the
middle of its half where a segment meets the next (u 0.195 and 0.805), and the image's
ends taper (the chain's first and last segments show them).

    electric_sprites.py OUT.png --kind bolt|bolt_fine|bolt_glow|arcs [--seed N]"""
import numpy as np

from sprite_canvas import blur, canvas, polyline_distance, read_arguments, save_rgba, smoothstep

JOIN_START, JOIN_END = 0.195, 0.805


def jagged(rng, x0, x1, y, amplitude, steps):
    """A jagged line from (x0, y) to (x1, y): random offsets that vanish at both ends."""
    xs = np.linspace(x0, x1, steps + 1)
    offsets = np.cumsum(rng.normal(0, amplitude, steps + 1))
    offsets -= np.linspace(offsets[0], offsets[-1], steps + 1)
    return list(zip(xs, y + offsets))


def bolt_half(rng, w, h, y0, thickness, glow, sparks):
    xs, ys = canvas(w, h)
    mid = y0 + h / 4
    # Level with the half's middle at the joins, jagged between and out to the ends.
    points = (jagged(rng, 0, JOIN_START * w, mid, 1.5, 6)[:-1] + jagged(rng, JOIN_START * w, JOIN_END * w, mid, 2.6, 24)[:-1]
              + jagged(rng, JOIN_END * w, w, mid, 1.5, 6))
    d = polyline_distance(xs, ys, points)
    core = smoothstep(thickness + 0.8, thickness - 0.6, d)
    for _ in range(sparks):
        k = int(rng.integers(4, len(points) - 4))
        px, py = points[k]
        end = (px + rng.uniform(-14, 14), py + rng.choice([-1, 1]) * rng.uniform(5, h / 4 - 3))
        core = np.maximum(core, 0.7 * smoothstep(1.2, 0.2, polyline_distance(xs, ys, [(px, py), end])))
    inside = (ys >= y0) & (ys < y0 + h / 2)
    halo = blur(core * inside, glow) * 2.0
    return core * inside, halo * inside


def bolt(rng, thickness, glow, sparks):
    w, h = 256, 64
    xs, _ = canvas(w, h)
    core = np.zeros((h, w))
    halo = np.zeros((h, w))
    for y0 in (0, h // 2):
        c, g = bolt_half(rng, w, h, y0, thickness, glow, sparks)
        core, halo = np.maximum(core, c), np.maximum(halo, g)
    taper = smoothstep(0, JOIN_START * w, xs) * smoothstep(w, JOIN_END * w, xs)
    alpha = np.clip(core + halo, 0, 1) * taper
    colour = np.clip(core[..., None] + (1 - core[..., None]) * np.array([0.6, 0.8, 1.0]), 0, 1)
    return colour, alpha


def bolt_glow():
    w, h = 256, 64
    xs, ys = canvas(w, h)
    band = np.exp(-(((ys % (h / 2)) - h / 4) / (h / 8)) ** 2)
    taper = smoothstep(0, JOIN_START * w, xs) * smoothstep(w, JOIN_END * w, xs)
    return 1.0, band * (0.4 + 0.6 * taper)


def arcs(rng):
    frames = []
    w, h = 128, 128
    xs, ys = canvas(w, h)
    for _ in range(4):
        core = np.zeros((h, w))
        for k in range(3):
            points = jagged(rng, 10, 118, 64, 7.0 if k == 0 else 5.0, 14)
            width = 2.0 if k == 0 else 1.0
            core = np.maximum(core, (1.0 if k == 0 else 0.7) * smoothstep(width + 0.8, width - 0.5, polyline_distance(xs, ys, points)))
        electrodes = np.maximum(smoothstep(7, 5, np.hypot(xs - 10, ys - 64)), smoothstep(7, 5, np.hypot(xs - 118, ys - 64)))
        glow = blur(core, 5) * 1.8 + blur(core, 14) * 0.8
        alpha = np.clip(core + glow + electrodes, 0, 1)
        colour = np.clip(core[..., None] + (1 - core[..., None]) * np.array([0.65, 0.75, 1.0]), 0, 1)
        frames.append((colour, alpha))
    colours, alphas = zip(*frames)
    return np.concatenate(colours, axis=1), np.concatenate(alphas, axis=1)


def main():
    args = read_arguments(__doc__, ["bolt", "bolt_fine", "bolt_glow", "arcs"])
    rng = np.random.default_rng(args.seed)
    if args.kind == "bolt":
        colour, alpha = bolt(rng, 2.2, 4, 0)
    elif args.kind == "bolt_fine":
        colour, alpha = bolt(rng, 1.1, 2, 5)
    elif args.kind == "bolt_glow":
        colour, alpha = bolt_glow()
    else:
        colour, alpha = arcs(rng)
    save_rgba(args.out, colour, alpha)


if __name__ == "__main__":
    main()
