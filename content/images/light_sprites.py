#!/usr/bin/env python3
"""Paints the light sprites of the sprite objects' documents, white or warm white on
transparent black (the objects tint them):

  sparkle  a four-pointed glint (64 x 64);
  ray      a shaft of light, brightest at the top and fading down (64 x 256);
  fog      a soft bank of fog (256 x 128);
  rain     a raindrop's streak, its head at the bottom (8 x 64);
  flash    a branching bolt of lightning from the top down (256 x 256);
  sun      a low sun with its corona (256 x 256).

    light_sprites.py OUT.png --kind sparkle|ray|fog|rain|flash|sun [--seed N]"""
import numpy as np

from sprite_canvas import blur, canvas, polyline_distance, read_arguments, save_rgba, smoothstep, tiled_noise


def sparkle():
    xs, ys = canvas(64, 64)
    x, y = (xs - 32) / 32, (ys - 32) / 32
    r = np.hypot(x, y)
    core = np.exp(-(r / 0.1) ** 2)
    rays = (np.exp(-(y / 0.05) ** 2) * np.clip(1 - np.abs(x), 0, 1) ** 2 +
            np.exp(-(x / 0.05) ** 2) * np.clip(1 - np.abs(y), 0, 1) ** 2)
    halo = 0.3 * np.exp(-(r / 0.35) ** 2)
    return 1.0, np.clip(core + rays + halo, 0, 1)


def ray():
    xs, ys = canvas(64, 256)
    across = np.exp(-((xs - 32) / 15) ** 2)
    along = (1 - ys / 256) ** 1.3 * smoothstep(0, 24, ys)
    colour = np.stack([np.ones_like(xs), 0.95 * np.ones_like(xs), 0.8 * np.ones_like(xs)], axis=-1)
    return colour, across * along * 0.8


def fog(rng):
    w, h = 256, 128
    xs, ys = canvas(w, h)
    noise = tiled_noise(rng, w, h, 5, base_cells=3)
    shape = np.exp(-(((xs - 128) / 110) ** 2 + ((ys - 64) / 48) ** 2) * 2.2)
    alpha = np.clip(shape * (0.2 + 1.3 * noise ** 1.5) - 0.1, 0, 1)
    return (0.92, 0.94, 0.97), blur(alpha, 4)


def rain():
    xs, ys = canvas(8, 64)
    across = np.exp(-((xs - 4) / 1.3) ** 2)
    along = (ys / 64) ** 1.5
    return (0.85, 0.9, 1.0), across * along * 0.9


def flash(rng):
    w = h = 256
    xs, ys = canvas(w, h)

    def bolt(x, y, length, heading, depth):
        points = [(x, y)]
        for _ in range(int(length / 10)):
            heading += rng.uniform(-0.6, 0.6) - 0.25 * (x - 128) / 64  # kept on the canvas
            heading = np.clip(heading, -0.9, 0.9)
            x, y = x + 10 * np.sin(heading), y + 10 * np.cos(heading)
            points.append((x, y))
        d = polyline_distance(xs, ys, points)
        width = 2.2 / (1 + depth)
        out = [(d, width)]
        if depth < 2:
            for _ in range(2 - depth):
                k = int(rng.integers(1, len(points) - 1))
                px, py = points[k]
                out += bolt(px, py, length * 0.45, heading + rng.choice([-0.8, 0.8]), depth + 1)
        return out

    core = np.zeros((h, w))
    for d, width in bolt(128, 0, 250, 0.0, 0):
        core = np.maximum(core, smoothstep(width + 1.0, width - 0.5, d))
    glow = blur(core, 6) * 1.6 + blur(core, 18) * 1.2
    # The glow fades out before the sides and the bottom: no edge of the quad shows. The
    # bolt comes out of the cloud at the top: there the whole flash fades in, or its glow
    # would end in a straight cut along the quad's top edge.
    edges = smoothstep(0, 40, np.minimum(np.minimum(xs, w - xs), h - ys))
    alpha = np.clip(core + glow * edges, 0, 1) * smoothstep(0, 48, ys)
    tint = np.clip(core[..., None] + (1 - core[..., None]) * np.array([0.7, 0.8, 1.0]), 0, 1)
    return tint, alpha


def sun():
    xs, ys = canvas(256, 256)
    r = np.hypot(xs - 128, ys - 128) / 128
    disc = smoothstep(0.24, 0.21, r)
    corona = np.exp(-(r / 0.45) ** 2) * 0.7 + np.exp(-(r / 0.9) ** 2) * 0.25
    angle = np.arctan2(ys - 128, xs - 128)
    rays = 0.15 * (0.5 + 0.5 * np.cos(angle * 12)) * np.exp(-(r / 0.7) ** 2)
    alpha = np.clip(disc + corona + rays, 0, 1) * smoothstep(1.0, 0.9, r)
    warm = np.stack([np.ones_like(r), 0.85 + 0.15 * disc, 0.55 + 0.45 * disc], axis=-1)
    return warm, alpha


def main():
    args = read_arguments(__doc__, ["sparkle", "ray", "fog", "rain", "flash", "sun"])
    rng = np.random.default_rng(args.seed)
    painters = {"sparkle": sparkle, "ray": ray, "fog": lambda: fog(rng), "rain": rain,
                "flash": lambda: flash(rng), "sun": sun}
    colour, alpha = painters[args.kind]()
    save_rgba(args.out, colour, alpha)


if __name__ == "__main__":
    main()
