#!/usr/bin/env python3
"""Paints the sprites of the engine-family particle systems, white or nearly so on
transparent black (the systems tint them with their colour):

  flame      a soft tongue, brighter and yellower at its heart (fire)
  droplet    a bright drop with a short tail (water jets, fountains, bursts)
  beam       a long thin streak (light beams)
  fog        a soft, lumpy puff of cloud (fog)
  bokeh      an out-of-focus light: a flat disc with a soft edge and a faint rim (bokeh)
  spark      a bright core in a wide halo (fireflies, sparks)
  raindrops  a 2 x 2 atlas of drops on glass: a running drop, then three resting ones

    particle_sprites.py KIND OUT.png [--size N]"""
import argparse

import numpy as np
from PIL import Image


def grid(n):
    """y and x of each pixel centre, from -1 at the top left to 1 at the bottom right."""
    ys, xs = (np.mgrid[0:n, 0:n] + 0.5) / n * 2 - 1
    return ys, xs


def value_noise(n, cells, seed):
    """Smooth noise in [0, 1] over an n x n image, `cells` lattice cells across."""
    rng = np.random.default_rng(seed)
    lattice = rng.random((cells + 1, cells + 1))
    t = np.arange(n) / n * cells
    i = np.floor(t).astype(int)
    f = t - i
    f = f * f * (3 - 2 * f)
    rows = lattice[i] * (1 - f)[:, None] + lattice[i + 1] * f[:, None]
    return rows[:, i] * (1 - f)[None, :] + rows[:, i + 1] * f[None, :]


def flame(n):
    ys, xs = grid(n)
    # A tongue of flame: a round foot low in the square, a belly, sides drawn in to a
    # pointed tip near the top, and a lick to one side that grows towards the tip.
    tip, foot = -0.95, 0.6
    t = np.clip((ys - tip) / (foot - tip), 0, 1)           # 0 at the tip, 1 at the foot
    centre = 0.22 * np.sin((1 - t) * 3.0) * (1 - t) ** 0.8
    half = 0.5 * t ** 0.9 * (1 - 0.3 * t ** 3) + 0.02
    edge = np.abs(xs - centre) / half
    below = np.clip(ys - foot, 0, None) / 0.3              # the foot rounds off under it
    r = np.sqrt(edge ** 2 + below ** 2)
    alpha = np.clip(1 - r, 0, 1) ** 1.3 * np.clip(t * 3, 0, 1)
    # Hottest low in the middle of the tongue.
    heat = np.clip(1 - r * 1.5, 0, 1) * np.clip(t * 1.4, 0, 1)
    rgb = np.stack([np.ones_like(r), 0.7 + 0.3 * heat, 0.35 + 0.65 * heat ** 2], -1)
    return rgb, alpha


def droplet(n):
    ys, xs = grid(n)
    r = np.sqrt(xs ** 2 + ys ** 2)
    core = np.exp(-(r / 0.3) ** 2)
    tail = 0.5 * np.exp(-(xs / 0.15) ** 2) * np.exp(-((ys + 0.5) / 0.45) ** 2)
    alpha = np.clip(core + tail, 0, 1) * np.clip((1 - r) * 3, 0, 1)
    rgb = np.stack([0.85 + 0.15 * core, 0.93 + 0.07 * core, np.ones_like(r)], -1)
    return rgb, alpha


def beam(n):
    ys, xs = grid(n)
    # Along x (the quads turn their x axis along the velocity), fading to both ends.
    across = np.exp(-(ys / 0.12) ** 2)
    along = np.clip(1 - np.abs(xs), 0, 1) ** 0.7
    return 1.0, across * along


def fog(n):
    ys, xs = grid(n)
    r = np.sqrt(xs ** 2 + ys ** 2)
    lumps = 0.55 * value_noise(n, 4, 7) + 0.3 * value_noise(n, 9, 11) + 0.15 * value_noise(n, 17, 13)
    body = np.clip(1 - r, 0, 1) ** 1.5
    alpha = np.clip(body * (0.35 + 0.9 * lumps), 0, 1) * 0.8
    return 1.0, alpha


def bokeh(n):
    ys, xs = grid(n)
    r = np.sqrt(xs ** 2 + ys ** 2)
    disc = np.clip((0.92 - r) / 0.1, 0, 1)
    rim = 0.25 * np.exp(-((r - 0.82) / 0.06) ** 2)
    alpha = np.clip(0.55 * disc + rim, 0, 1)
    return 1.0, alpha


def spark(n):
    ys, xs = grid(n)
    r = np.sqrt(xs ** 2 + ys ** 2)
    core = np.exp(-(r / 0.12) ** 2)
    halo = 0.5 * np.exp(-(r / 0.45) ** 2)
    alpha = np.clip(core + halo, 0, 1) * np.clip((1 - r) * 4, 0, 1)
    rgb = np.stack([np.ones_like(r), 0.95 + 0.05 * core, 0.7 + 0.3 * core], -1)
    return rgb, alpha


def drop(n, stretch, lean, seed):
    """One drop on glass: clear body, darker rim, a bright highlight up and to the left."""
    ys, xs = grid(n)
    rng = np.random.default_rng(seed)
    wobble = 1 + 0.05 * np.sin(np.arctan2(ys, xs) * 3 + rng.random() * 6)
    x = (xs - lean * ys) / 0.62
    y = ys / (0.62 * stretch)
    # A running drop is heavier at the bottom.
    y = np.where(y > 0, y * (1 - 0.25 * (stretch > 1)), y)
    r = np.sqrt(x ** 2 + y ** 2) * wobble
    body = np.clip((1 - r) / 0.12, 0, 1)
    rim = np.exp(-((r - 0.85) / 0.12) ** 2)
    highlight = np.exp(-(((x + 0.35) ** 2 + (y + 0.4) ** 2) / 0.03))
    shade = 0.55 + 0.35 * (y + 1) / 2  # lighter towards the bottom, as light through water
    lum = np.clip(shade - 0.35 * rim + 0.8 * highlight, 0, 1)
    alpha = np.clip(body * (0.35 + 0.45 * rim) + highlight, 0, 1) * body
    return np.stack([lum * 0.92, lum * 0.96, lum], -1), alpha


def raindrops(n):
    half = n // 2
    rgb = np.zeros((n, n, 3))
    alpha = np.zeros((n, n))
    # Running (u 0, v 0), then the resting drops at (0.5, 0), (0, 0.5), (0.5, 0.5).
    shapes = [(1.45, 0.0, 1), (1.0, 0.05, 2), (0.9, -0.1, 3), (1.1, 0.12, 4)]
    for k, (stretch, lean, seed) in enumerate(shapes):
        c, a = drop(half, stretch, lean, seed)
        y0, x0 = (k // 2) * half, (k % 2) * half
        rgb[y0:y0 + half, x0:x0 + half] = c
        alpha[y0:y0 + half, x0:x0 + half] = a
    return rgb, alpha


PAINTERS = {"flame": flame, "droplet": droplet, "beam": beam, "fog": fog, "bokeh": bokeh, "spark": spark,
            "raindrops": raindrops}
DEFAULT_SIZES = {"fog": 128, "raindrops": 128}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--kind", choices=sorted(PAINTERS), required=True)
    parser.add_argument("--size", type=int)
    args = parser.parse_args()
    n = args.size or DEFAULT_SIZES.get(args.kind, 64)
    rgb, alpha = PAINTERS[args.kind](n)
    rgba = np.zeros((n, n, 4))
    rgba[..., :3] = rgb
    rgba[..., 3] = alpha
    Image.fromarray(np.round(np.clip(rgba, 0, 1) * 255).astype(np.uint8), "RGBA").save(args.out)


if __name__ == "__main__":
    main()
