/*
 * Generates index lists for separate quads and for grids, spreads grid vertices between four
 * corners, and picks buffer capacities. QuadIndices sizes a vector and has WriteQuadIndices fill
 * it, both under one cap so that the writes stay inside. GridIndices takes vertex counts but
 * FillGridFromCorners takes cell counts: a grid filled with (c, r) is indexed with (c + 1, r + 1).
 */
#include "render/core/geometry_indices.h"

#include <algorithm>

namespace zv {

// The caller provides six entries per quad left after the cap. The last quad allowed, 16383,
// starts at 65532 and ends at 65535, the top of uint16_t.
void WriteQuadIndices(uint16_t* out, uint32_t quads) {
  quads = std::min(quads, kMaxQuadsPer16BitPart);
  for (uint32_t j = 0; j < quads; ++j) {
    const uint32_t b = 4 * j;
    out[0] = uint16_t(b);
    out[1] = uint16_t(b + 1);
    out[2] = uint16_t(b + 2);
    out[3] = uint16_t(b + 2);
    out[4] = uint16_t(b + 1);
    out[5] = uint16_t(b + 3);
    out += 6;
  }
}

std::vector<uint16_t> QuadIndices(uint32_t quads) {
  quads = std::min(quads, kMaxQuadsPer16BitPart);
  std::vector<uint16_t> out(size_t(quads) * 6);
  WriteQuadIndices(out.data(), quads);
  return out;
}

std::vector<uint16_t> GridIndices(uint32_t columns, uint32_t rows) {
  std::vector<uint16_t> out;
  // Multiplied in 64 bits because 65536 x 65536 would wrap to 0 and pass; 256 x 256 vertices just
  // fit.
  if (GridTriangles(columns, rows) == 0 || uint64_t(columns) * rows > 65536) return out;
  out.reserve(size_t(GridTriangles(columns, rows)) * 3);
  for (uint32_t j = 0; j + 1 < rows; ++j) {
    for (uint32_t k = 0; k + 1 < columns; ++k) {
      const uint32_t d = j * columns + k;
      for (uint32_t i : {d, d + 1, d + columns, d + columns, d + 1, d + columns + 1})
        out.push_back(uint16_t(i));
    }
  }
  return out;
}

namespace {
GridVertex Lerp(const GridVertex& a, const GridVertex& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}
}  // namespace

void FillGridFromCorners(GridVertex* out, uint32_t columns, uint32_t rows, const GridVertex& c0,
                         const GridVertex& c1, const GridVertex& c2, const GridVertex& c3) {
  // A zero count would divide by zero below.
  if (columns == 0 || rows == 0) return;
  for (uint32_t i = 0; i <= rows; ++i) {
    const float ti = float(i) / float(rows);
    const GridVertex left = Lerp(c0, c2, ti);
    const GridVertex right = Lerp(c1, c3, ti);
    for (uint32_t j = 0; j <= columns; ++j)
      out[j + i * (columns + 1)] = Lerp(left, right, float(j) / float(columns));
  }
}

uint32_t GrowCapacity(uint32_t current, uint32_t needed, uint32_t limit) {
  needed = std::min(needed, limit);
  if (needed <= current) return current;
  // From 0, a need of 3 gives 16; from 100, a need of 101 gives 200, or 150 under a limit of 150.
  const uint64_t doubled = std::max<uint64_t>(uint64_t(current) * 2, 16);
  return uint32_t(std::min<uint64_t>(std::max<uint64_t>(doubled, needed), limit));
}

}  // namespace zv
