"""What the painters of small square images share: the command line (an output path and
a side in pixels), the pixel-centre grid in [-1, 1] and the PNG writer."""
import argparse

import numpy as np
from PIL import Image


def read_arguments(description: str, default_size: int = 64) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=default_size)
    return parser.parse_args()


def grid(n: int) -> tuple[np.ndarray, np.ndarray]:
    """The y and x of every pixel's centre, from -1 at the top left to 1 at the bottom right."""
    ys, xs = (np.mgrid[0:n, 0:n] + 0.5) / n * 2 - 1
    return ys, xs


def save_rgba(path: str, rgb, alpha: np.ndarray) -> None:
    """Writes an RGBA PNG from colours and coverage in [0, 1]; `rgb` may be one colour."""
    rgba = np.zeros(alpha.shape + (4,))
    rgba[..., :3] = rgb
    rgba[..., 3] = alpha
    Image.fromarray(np.round(rgba * 255).astype(np.uint8), "RGBA").save(path)
