#!/usr/bin/env python3
"""Paints the butterfly body's texture, wrapped round the body mesh: u goes round it, v
along it from the head (0) to the tip of the abdomen (1). A near-black head, a thorax of
warm brown fuzz, and an abdomen ringed in dark brown and dusky gold, lighter underneath.

    butterfly_body.py OUT.png"""
import sys

import numpy as np
from PIL import Image

W, H = 64, 128


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    v, u = (np.mgrid[0:H, 0:W] + 0.5) / np.array([H, W])[:, None, None]
    rng = np.random.default_rng(6)
    # Where along the body (the mesh runs from the head at v 0 to the tail at v 1).
    z = 15.0 - v * 39.0
    head = z > 9.4
    thorax = (z > -0.5) & ~head
    # Underneath (u near 0.25, facing +y) is lighter than the back (u near 0.75).
    belly = 0.5 + 0.5 * np.cos((u - 0.25) * 2 * np.pi)
    dark = np.array([0.10, 0.07, 0.05])
    brown = np.array([0.42, 0.27, 0.13])
    gold = np.array([0.72, 0.55, 0.28])
    rings = 0.5 + 0.5 * np.cos(z * 2 * np.pi / 3.4)
    colour = dark + (brown - dark) * (0.35 + 0.45 * rings[..., None]) + (gold - brown) * (0.5 * belly * rings)[..., None]
    fuzz = rng.random((H, W))
    colour = np.where(thorax[..., None], brown * (0.7 + 0.5 * fuzz[..., None]) + 0.15 * gold * belly[..., None], colour)
    colour = np.where(head[..., None], dark * (1.0 + 0.8 * fuzz[..., None]), colour)
    colour = np.clip(colour * (0.85 + 0.3 * fuzz[..., None] ** 2), 0, 1)
    Image.fromarray(np.round(colour * 255).astype(np.uint8), "RGB").save(sys.argv[1])


if __name__ == "__main__":
    main()
