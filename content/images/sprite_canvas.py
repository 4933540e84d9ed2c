"""What the painters of the sprite objects' images share: the command line (an output
path, the kind of image, a seed), pixel grids over a canvas, soft shapes, tiling noise,
gentle blurs and the PNG writer. Shapes are coverage in [0, 1]; colours are RGB in [0, 1]."""
import argparse

import numpy as np
from PIL import Image


def read_arguments(description: str, kinds) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("out")
    parser.add_argument("--kind", choices=kinds, required=True)
    parser.add_argument("--seed", type=int, default=7)
    return parser.parse_args()


def canvas(width: int, height: int):
    """The x and y of every pixel's centre, in pixels from the top left."""
    ys, xs = np.mgrid[0:height, 0:width] + 0.5
    return xs, ys


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def ellipse(xs, ys, cx, cy, rx, ry, soft=1.5):
    """Coverage of an ellipse with an edge `soft` pixels wide."""
    d = np.sqrt(((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2)
    edge = soft / np.minimum(rx, ry)
    return 1 - smoothstep(1 - edge, 1 + edge, d)


def polygon(xs, ys, points, soft=1.0):
    """Coverage of a convex polygon (points in order) with a soft edge."""
    inside = np.full(xs.shape, np.inf)
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        ex, ey = x1 - x0, y1 - y0
        length = np.hypot(ex, ey)
        dist = sign * ((xs - x0) * ey - (ys - y0) * ex) / length
        inside = np.minimum(inside, -dist)
    return smoothstep(-soft, soft, inside)


def segment_distance(xs, ys, x0, y0, x1, y1):
    """Distance of every pixel from the segment (x0, y0)-(x1, y1)."""
    ex, ey = x1 - x0, y1 - y0
    t = np.clip(((xs - x0) * ex + (ys - y0) * ey) / max(ex * ex + ey * ey, 1e-9), 0, 1)
    return np.hypot(xs - x0 - t * ex, ys - y0 - t * ey)


def polyline_distance(xs, ys, points):
    d = np.full(xs.shape, np.inf)
    for (x0, y0), (x1, y1) in zip(points[:-1], points[1:]):
        d = np.minimum(d, segment_distance(xs, ys, x0, y0, x1, y1))
    return d


def tiled_noise(rng, width, height, octaves, base_cells=4):
    """Octaves of smooth value noise on periodic lattices (it tiles), scaled to 0..1."""
    total = np.zeros((height, width))
    amplitude, weight = 1.0, 0.0
    for k in range(octaves):
        cells = base_cells << k
        lattice = rng.random((cells, cells))
        cy = np.arange(height) * cells / height
        cx = np.arange(width) * cells / width
        iy, ix = np.floor(cy).astype(int), np.floor(cx).astype(int)
        fy, fx = cy - iy, cx - ix
        fy, fx = (fy * fy * (3 - 2 * fy))[:, None], (fx * fx * (3 - 2 * fx))[None, :]
        a = lattice[np.ix_(iy, ix)]
        b = lattice[np.ix_(iy, (ix + 1) % cells)]
        c = lattice[np.ix_((iy + 1) % cells, ix)]
        d = lattice[np.ix_((iy + 1) % cells, (ix + 1) % cells)]
        total += amplitude * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
        weight += amplitude
        amplitude *= 0.5
    total /= weight
    return (total - total.min()) / (total.max() - total.min())


def blur(image, radius):
    """A separable box blur run three times (close to a Gaussian of about `radius`)."""
    out = image.astype(float)
    r = max(1, int(radius))
    for axis in (0, 1):
        for _ in range(3):
            padded = np.pad(out, [(r, r) if a == axis else (0, 0) for a in range(out.ndim)], mode="edge")
            c = np.cumsum(padded, axis=axis)
            c = np.concatenate([np.zeros_like(np.take(c, [0], axis=axis)), c], axis=axis)
            n = out.shape[axis]
            out = (np.take(c, range(2 * r + 1, 2 * r + 1 + n), axis=axis) - np.take(c, range(0, n), axis=axis)) / (2 * r + 1)
    return out


def save_rgba(path: str, rgb, alpha) -> None:
    """An RGBA PNG from colours (an array or one colour) and coverage in [0, 1]."""
    alpha = np.clip(alpha, 0, 1)
    rgba = np.zeros(alpha.shape + (4,))
    rgba[..., :3] = np.clip(rgb, 0, 1)
    rgba[..., 3] = alpha
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(path)


def mix(a, b, t):
    """a + (b - a) t for colours (t broadcast over the channels)."""
    t = np.asarray(t)[..., None]
    return np.asarray(a) * (1 - t) + np.asarray(b) * t
