"""Writes the files that the engine tests embed as resources: a four-colour bitmap whose
quadrants prove orientation, and a text X mesh of a cube."""
import pathlib
import struct
import sys

# Quadrant colours (R, G, B): top-left red, top-right green, bottom-left blue, bottom-right white.
TOP_LEFT, TOP_RIGHT = (255, 0, 0), (0, 255, 0)
BOTTOM_LEFT, BOTTOM_RIGHT = (0, 0, 255), (255, 255, 255)


def four_colour_bmp(width, height):
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            top, left = y < height // 2, x < width // 2
            r, g, b = (TOP_LEFT if left else TOP_RIGHT) if top else (BOTTOM_LEFT if left else BOTTOM_RIGHT)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def cube_x(centre, half):
    cx, cy, cz = centre
    corners = [(cx + sx * half, cy + sy * half, cz + sz * half)
               for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    index = {(sx, sy, sz): i for i, (sx, sy, sz) in
             enumerate((sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1))}
    faces = []
    # Each side as two triangles, wound so that cross(b - a, c - a) points outward.
    for axis in range(3):
        for sign in (-1, 1):
            quad = []
            for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                key = [0, 0, 0]
                key[axis] = sign
                key[(axis + 1) % 3] = u
                key[(axis + 2) % 3] = v
                quad.append(index[tuple(key)])
            a, b, c, d = quad if sign > 0 else quad[::-1]
            faces += [(a, b, c), (a, c, d)]
    lines = ["xof 0303txt 0032", "Mesh {", f" {len(corners)};"]
    for i, (x, y, z) in enumerate(corners):
        lines.append(f" {x:.6f};{y:.6f};{z:.6f};" + (";" if i == len(corners) - 1 else ","))
    lines.append(f" {len(faces)};")
    for i, (a, b, c) in enumerate(faces):
        lines.append(f" 3;{a},{b},{c};" + (";" if i == len(faces) - 1 else ","))
    lines.append("}")
    return ("\n".join(lines) + "\n").encode("ascii")


def wide_string(text):
    units = text.encode("utf-16-le")
    assert len(text) < 0xFF
    return b"\xff\xfe\xff" + bytes((len(text),)) + units


def frame_list(delays, images):
    """A "KLR" frame list: delays as floats, then one full file record per frame."""
    out = struct.pack("<I", len(delays)) + b"".join(struct.pack("<f", d) for d in delays)
    out += struct.pack("<I", len(images))
    for path, data in images:
        out += struct.pack("<i", 0) + wide_string("") + struct.pack("<i", len(data)) + data
        out += wide_string(path)
    return out


def main(out_dir):
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    (out / "four_colour.bmp").write_bytes(four_colour_bmp(64, 32))
    (out / "cube.x").write_bytes(cube_x((1.0, 2.0, 3.0), 1.0))
    (out / "frames.bin").write_bytes(frame_list(
        [0.25, 0.5], [("frame0.bmp", four_colour_bmp(16, 8)), ("frame1.bmp", four_colour_bmp(8, 8))]))


if __name__ == "__main__":
    main(sys.argv[1])
