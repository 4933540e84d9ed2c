// Index and vertex patterns of quads and grids, and the growth rule of geometry buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

// 16-bit indices address 65536 vertices, four per quad.
inline constexpr uint32_t kMaxQuadsPer16BitPart = 65536 / 4;

// Quad j uses 4j, 4j+1, 4j+2, 4j+2, 4j+1, 4j+3. Capped at kMaxQuadsPer16BitPart so
// that no index wraps.
std::vector<uint16_t> QuadIndices(uint32_t quads);
void WriteQuadIndices(uint16_t* out, uint32_t quads);

// Cells row by row: d, d+1, d+cols, d+cols, d+1, d+cols+1 with d = row x cols + col,
// columns and rows being vertex counts. Empty when the grid has no cell or does not fit
// 16-bit indices.
std::vector<uint16_t> GridIndices(uint32_t columns, uint32_t rows);
inline uint32_t GridTriangles(uint32_t columns, uint32_t rows) {
  return columns < 2 || rows < 2 ? 0 : 2 * (columns - 1) * (rows - 1);
}

struct GridVertex {
  float x = 0, y = 0, z = 0, u = 0, v = 0;
};

// (columns+1) x (rows+1) vertices spread bilinearly over the corners: c0, c1 the first
// row's ends, c2, c3 the last row's.
void FillGridFromCorners(GridVertex* out, uint32_t columns, uint32_t rows, const GridVertex& c0,
                         const GridVertex& c1, const GridVertex& c2, const GridVertex& c3);

// The capacity to allocate when `needed` exceeds `current`: at least double, so that a
// growing count re-creates its buffers a logarithmic number of times; never above `limit`.
uint32_t GrowCapacity(uint32_t current, uint32_t needed, uint32_t limit);

}  // namespace zv
