#!/usr/bin/env python3
"""Builds a leaf's X mesh for the scattered objects: a pointed oval blade 60 units long
(along y) and 36 wide, cupped along its midrib and curling a little towards its tip, so
that it catches the light differently as it tumbles. Its texture is laid over it flat
(u across, v from the tip down to the stalk).

    leaf.py OUT.x"""
import math
import sys

import numpy as np

from xfile import face_away, grid, write_x

LENGTH, WIDTH = 60.0, 36.0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)

    def point(s, t):
        # t runs from the tip (0) to the stalk (1); the blade is widest a little below
        # its middle and narrows to a point at both ends.
        half = 0.5 * WIDTH * math.sin(math.pi * t) ** 0.8 * (1 - 0.25 * (1 - t))
        x = (2 * s - 1) * half
        y = -LENGTH / 2 + LENGTH * t
        z = 0.18 * x * x / (0.5 * WIDTH) + 4.0 * (1 - t) ** 2
        u = 0.5 + x / WIDTH
        return (x, y, z), (u, t)

    vertices, uvs, triangles = grid(6, 14, point)
    triangles = [t for t in triangles if len({vertices[i] for i in t}) == 3]
    triangles = face_away(vertices, triangles, lambda c: np.array([0.0, 0.0, -1.0]))
    write_x(sys.argv[1], vertices, uvs, triangles)


if __name__ == "__main__":
    main()
