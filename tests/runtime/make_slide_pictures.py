#!/usr/bin/env python3
"""Three test pictures for the three-slide document: red, green and blue fields with a
light grid, 320 x 180 JPEGs.

    make_slide_pictures.py OUT_DIR
"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

COLOURS = {"slide_red.jpg": (220, 30, 30), "slide_green.jpg": (30, 200, 40), "slide_blue.jpg": (30, 50, 220)}


def main() -> None:
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, colour in COLOURS.items():
        image = Image.new("RGB", (320, 180), colour)
        draw = ImageDraw.Draw(image)
        for x in range(0, 320, 40):
            draw.line([(x, 0), (x, 179)], fill=tuple(min(255, c + 30) for c in colour))
        image.save(out / name, quality=92)


if __name__ == "__main__":
    main()
