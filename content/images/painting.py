"""What the picture painters share: fractal noise along a line and over an image, colour
gradients and blending, ridge masks, and pine and grass silhouettes. Every function takes
its random generator from the caller, so a painter's fixed seed gives the same bytes on
every build."""
import argparse

import numpy as np
from PIL import Image, ImageDraw, ImageFilter


def fbm1d(rng, n, octaves=7, persistence=0.5):
    """Fractal noise along one axis, -1..1."""
    out = np.zeros(n)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        points = 2 ** (o + 2) + 1
        knots = rng.uniform(-1, 1, points)
        xs = np.linspace(0, points - 1, n)
        i = np.floor(xs).astype(int).clip(0, points - 2)
        t = xs - i
        t = t * t * (3 - 2 * t)
        out += amp * (knots[i] * (1 - t) + knots[i + 1] * t)
        total += amp
        amp *= persistence
    return out / total


def fbm2d(rng, h, w, octaves=6, base=4, persistence=0.5, stretch=(1.0, 1.0)):
    """Value-noise fBm over an image, 0..1. stretch scales the cell size per axis (y, x)."""
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cells_y = max(2, int(base * 2 ** o / stretch[0]) + 1)
        cells_x = max(2, int(base * 2 ** o / stretch[1]) + 1)
        grid = rng.uniform(0, 1, (cells_y + 1, cells_x + 1))
        ys = np.linspace(0, cells_y, h)
        xs = np.linspace(0, cells_x, w)
        yi = np.floor(ys).astype(int).clip(0, cells_y - 1)
        xi = np.floor(xs).astype(int).clip(0, cells_x - 1)
        ty = ys - yi
        tx = xs - xi
        ty = (ty * ty * (3 - 2 * ty))[:, None]
        tx = (tx * tx * (3 - 2 * tx))[None, :]
        a = grid[yi][:, xi]
        b = grid[yi][:, xi + 1]
        c = grid[yi + 1][:, xi]
        d = grid[yi + 1][:, xi + 1]
        out += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
        total += amp
        amp *= persistence
    return out / total


def lerp(a, b, t):
    return a + (b - a) * t


def gradient(stops, n):
    """Colours (n, 3) along stops [(pos, (r, g, b)), ...]."""
    pos = np.array([p for p, _ in stops])
    cols = np.array([c for _, c in stops], dtype=float)
    t = np.linspace(0, 1, n)
    return np.stack([np.interp(t, pos, cols[:, k]) for k in range(3)], axis=1)


def over(img, color, alpha):
    """Blends a colour (or colour image) over img with a per-pixel alpha 0..1."""
    a = alpha[..., None]
    return img * (1 - a) + np.asarray(color, dtype=float) * a


def ridge_mask(ridge, h, soft=1.5):
    ys = np.arange(h)[:, None]
    return np.clip((ys - ridge[None, :]) / soft + 0.5, 0, 1)


def ridged1d(rng, n, octaves=8, base=6, persistence=0.55):
    """Ridged fractal noise along one axis, 0..1: sharp crests, soft valleys."""
    out = np.zeros(n)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        points = int(base * 2 ** o) + 2
        knots = rng.uniform(-1, 1, points)
        xs = np.linspace(0, points - 1.001, n)
        i = np.floor(xs).astype(int)
        t = xs - i
        t = t * t * (3 - 2 * t)
        v = knots[i] * (1 - t) + knots[i + 1] * t
        out += amp * (1 - np.abs(v)) ** 2
        total += amp
        amp *= persistence
    return out / total


def draw_trees(img, rng, w, h, spans, ground, scale, color, density=0.7, min_height=0.5):
    """Pine silhouettes standing on ground[x], each scale * h tall at most."""
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    for left, right in spans:
        x = left
        while x < right:
            gx = min(w - 1, max(0, x))
            height = scale * h * rng.uniform(min_height, 1.0)
            base = ground[gx] + rng.uniform(0, 3)
            width = height * rng.uniform(0.22, 0.32)
            tiers = int(rng.integers(5, 9))
            for k in range(tiers):
                t0 = k / tiers
                tier_top = base - height * (t0 * 0.85 + 0.15)
                tier_bottom = base - height * t0 * 0.8
                half = width * (1 - t0) * 0.5 + 1
                jitter = rng.uniform(-0.15, 0.15) * half
                d.polygon([(x - half + jitter, tier_bottom), (x + jitter * 0.3, tier_top - height * 0.12),
                           (x + half + jitter, tier_bottom)], fill=255)
            d.line([(x, base), (x, base - height)], fill=255, width=max(1, int(width * 0.06)))
            x += int(max(2, width * rng.uniform(0.35, 1.1) / density))
    mask = np.asarray(layer.filter(ImageFilter.GaussianBlur(0.6)), float) / 255
    img[:] = over(img, color, mask)


def draw_grass(img, rng, w, h, ground, right, color):
    """Blades of grass and reeds along the bank's edge, leaning a little."""
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    for _ in range(int(right * 1.4)):
        x = rng.uniform(0, right)
        base = ground[int(min(w - 1, x))] + 2
        if base >= h:
            continue
        tall = rng.uniform(4, 26) * (1.8 if rng.uniform() < 0.08 else 1)
        lean = rng.normal(0, 0.35) * tall
        d.line([(x, base), (x + lean * 0.5, base - tall * 0.6), (x + lean, base - tall)], fill=255, width=1)
    mask = np.asarray(layer.filter(ImageFilter.GaussianBlur(0.5)), float) / 255
    img[:] = over(img, color, np.clip(mask * 1.3, 0, 1))


def upscaled(a, w, h):
    """A small float image (0..1) enlarged smoothly to w x h."""
    return np.asarray(Image.fromarray((np.clip(a, 0, 1) * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC),
                      float) / 255


def paint_main(paint):
    """A painter's command line, OUT.jpg [--regions OUT.txt] [--size WxH]: the picture that
    paint(w, h) returns with its named regions, saved as a JPEG and, when asked, the regions
    as lines "name left top right bottom"."""
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--regions")
    ap.add_argument("--size", default="1920x1080")
    args = ap.parse_args()
    w, h = (int(v) for v in args.size.split("x"))
    pixels, regions = paint(w, h)
    Image.fromarray(pixels).save(args.out, "JPEG", quality=90, optimize=True)
    if args.regions:
        with open(args.regions, "w") as f:
            for name, box in regions.items():
                f.write("%s %d %d %d %d\n" % (name, *box))
