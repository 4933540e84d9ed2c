#!/usr/bin/env python3
"""Builds the clock's X mesh: a plate flat in the xz plane (twelve o'clock at +z), 100
units high and twice as wide, its texture laid over it from the front (u along x, v from
+z down). The player draws it twice: once with the dial's image, whose round face fills
the plate's middle square, and at each hand squeezed to a thin strip along z with the
hands' image, so the hand image's rows run along the hand. The plate's extra width is
what gives the hands their breadth (a hand is a hundredth of the plate's width).

    clock.py OUT.x"""
import sys

import numpy as np

from xfile import face_away, grid, write_x

HALF = 50.0
HALF_WIDTH = 2 * HALF


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)

    def point(s, t):
        return (-HALF_WIDTH + 2 * HALF_WIDTH * s, 0.0, HALF - 2 * HALF * t), (s, t)

    vertices, uvs, triangles = grid(1, 1, point)
    # The front faces -y, towards the viewer once the clock stands up.
    triangles = face_away(vertices, triangles, lambda c: np.array([0.0, -1.0, 0.0]))
    write_x(sys.argv[1], vertices, uvs, triangles)


if __name__ == "__main__":
    main()
