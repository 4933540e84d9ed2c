"""A small writer of text X files (the "xof 0303txt" form that D3DX loads): one Mesh with
its vertices, triangles and texture coordinates. D3DX computes the normals when the
player loads a mesh, so none are written.

Winding: the player draws meshes through a picture view whose y axis points down the
screen, which turns every face over. A face is therefore written so that, seen from the
side it shows, its vertices turn counter-clockwise by the right-hand rule in the model's
own axes (its cross product points away from the viewer), which the screen then shows
clockwise, the side Direct3D keeps."""
import numpy as np


def face_away(vertices, triangles, outward):
    """Each triangle wound so that it shows on the side `outward(centroid)` points to: its
    cross product then points against that direction."""
    fixed = []
    for a, b, c in triangles:
        pa, pb, pc = vertices[a], vertices[b], vertices[c]
        cross = np.cross(np.subtract(pb, pa), np.subtract(pc, pa))
        out = outward((np.asarray(pa) + pb + pc) / 3)
        fixed.append((a, b, c) if np.dot(cross, out) < 0 else (a, c, b))
    return fixed


def write_x(path, vertices, uvs, triangles):
    """Writes the mesh: vertices (x, y, z), one (u, v) per vertex, triangles of indices."""
    assert len(vertices) == len(uvs) and len(vertices) < 65536
    def number(v):
        return f"{v:.6f}"
    lines = ["xof 0303txt 0032", "Mesh {", f" {len(vertices)};"]
    lines += [" " + ";".join(number(c) for c in v) + ";" + ("," if i + 1 < len(vertices) else ";")
              for i, v in enumerate(vertices)]
    lines.append(f" {len(triangles)};")
    lines += [f" 3;{a},{b},{c};" + ("," if i + 1 < len(triangles) else ";")
              for i, (a, b, c) in enumerate(triangles)]
    lines += [" MeshTextureCoords {", f"  {len(uvs)};"]
    lines += ["  " + ";".join(number(c) for c in uv) + ";" + ("," if i + 1 < len(uvs) else ";")
              for i, uv in enumerate(uvs)]
    lines += [" }", "}", ""]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines))


def grid(columns, rows, point):
    """A flat grid of (columns + 1) x (rows + 1) vertices: point(s, t) for s, t in [0, 1]
    gives each vertex's position and (u, v). Returns vertices, uvs and the two triangles of
    every cell."""
    vertices, uvs, triangles = [], [], []
    for j in range(rows + 1):
        for i in range(columns + 1):
            p, uv = point(i / columns, j / rows)
            vertices.append(p)
            uvs.append(uv)
    for j in range(rows):
        for i in range(columns):
            a = j * (columns + 1) + i
            b, c, d = a + 1, a + columns + 1, a + columns + 2
            triangles += [(a, b, c), (c, b, d)]
    return vertices, uvs, triangles
