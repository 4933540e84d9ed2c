#!/usr/bin/env python3
"""Builds the butterfly's two X meshes: its body and one wing (the player mirrors it for
the other side).

Model axes: the butterfly flies along +z, its back is -y (the picture's y points down)
and its wings spread along x. The body is a round tube of varying thickness from the tip
of the abdomen to the head, its texture wrapped around it (u) and along it (v, 0 at the
head). The wing lies flat in the xz plane with its root on the body's axis; its texture
is laid over it from above (u across the span, v from the front edge back), so one wing
image paints both wings.

    butterfly.py BODY.x WING.x"""
import math
import sys

import numpy as np

from xfile import face_away, grid, write_x

TAIL_Z, HEAD_Z = -24.0, 15.0


def body_radius(t):
    """The body's radius at t (0 at the tail, 1 at the head): a tapering abdomen, a
    thicker thorax and a round head, pinched between them."""
    z = TAIL_Z + t * (HEAD_Z - TAIL_Z)
    abdomen = 3.0 * math.sqrt(max(0.0, 1 - ((z + 10) / 14.5) ** 2))
    thorax = 4.2 * math.sqrt(max(0.0, 1 - ((z - 5.5) / 6.0) ** 2))
    head = 3.2 * math.sqrt(max(0.0, 1 - ((z - 12.2) / 2.8) ** 2))
    return max(abdomen, thorax, head, 0.0)


def body():
    def point(s, t):
        angle = 2 * math.pi * s
        r = body_radius(t)
        z = TAIL_Z + t * (HEAD_Z - TAIL_Z)
        return (r * math.cos(angle), r * math.sin(angle), z), (s, 1 - t)

    vertices, uvs, triangles = grid(16, 40, point)
    # Seen from outside: away from the nearest point of the axis.
    def outward(c):
        return np.array([c[0], c[1], 0.0]) + np.array([0, 0, c[2] - np.clip(c[2], TAIL_Z + 2, HEAD_Z - 2)])

    return vertices, uvs, face_away(vertices, triangles, outward)


# One wing from above, (x, z): from the root at the front round the forewing's tip, down
# its outer edge into the hindwing and its tail, and back to the root behind.
WING_OUTLINE = [
    (1.0, 7.0), (8.0, 13.0), (18.0, 19.0), (30.0, 25.0), (42.0, 30.0), (50.0, 31.0), (55.0, 28.0),
    (56.0, 22.0), (53.0, 13.0), (48.0, 5.0), (42.0, -1.0), (45.0, -8.0), (44.0, -16.0),
    (39.0, -24.0), (31.0, -31.0), (24.0, -37.0), (19.0, -43.0), (15.0, -39.0), (10.0, -30.0),
    (5.0, -20.0), (1.5, -10.0),
]
WING_X, WING_Z = (0.0, 57.0), (-44.0, 32.0)


def wing():
    root = (3.0, 0.0)
    points = [root] + WING_OUTLINE
    vertices = [(x, 0.0, z) for x, z in points]
    uvs = [((x - WING_X[0]) / (WING_X[1] - WING_X[0]), (WING_Z[1] - z) / (WING_Z[1] - WING_Z[0])) for x, z in points]
    n = len(WING_OUTLINE)
    triangles = [(0, 1 + i, 1 + (i + 1) % n) for i in range(n)]
    # The upper side faces -y; the player draws both sides of a wing.
    return vertices, uvs, face_away(vertices, triangles, lambda c: np.array([0.0, -1.0, 0.0]))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_x(sys.argv[1], *body())
    write_x(sys.argv[2], *wing())


if __name__ == "__main__":
    main()
