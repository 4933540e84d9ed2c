"""Smooth value noise that tiles in both directions, shared by the noise and bump painters."""
import numpy as np


def tiled_noise(rng, n, octaves, first_cells=4, persistence=0.5):
    """Sum of octaves of smoothstep-interpolated value noise on periodic lattices (the first
    of `first_cells` cells a side, each next one twice as fine and weighted `persistence`
    times the one before), scaled to 0..1."""
    total = np.zeros((n, n))
    amplitude, weight = 1.0, 0.0
    for k in range(octaves):
        cells = first_cells << k
        lattice = rng.random((cells, cells))
        coords = np.arange(n) * cells / n
        i0 = np.floor(coords).astype(int)
        f = coords - i0
        f = f * f * (3 - 2 * f)
        i1 = (i0 + 1) % cells
        a = lattice[np.ix_(i0, i0)]
        b = lattice[np.ix_(i0, i1)]
        c = lattice[np.ix_(i1, i0)]
        d = lattice[np.ix_(i1, i1)]
        fy, fx = f[:, None], f[None, :]
        total += amplitude * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
        weight += amplitude
        amplitude *= persistence
    total /= weight
    return (total - total.min()) / (total.max() - total.min())
