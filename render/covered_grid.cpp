/*
 * Builds an indexed vertex grid and writes its vertices from four corners. Create has to succeed
 * before Fill, which needs the vertex buffer and a non-zero cells_. The Fill that takes a picture
 * size derives texture coordinates and passes them to the other one.
 */
#include "render/covered_grid.h"

#include "render/core/geometry_indices.h"
#include "render/solid_quad.h"

namespace zv {

bool CoveredGrid::Create(uint32_t cells) {
  cells_ = 0;
  indexBuffer.Reset();
  indexedPrimitiveCount = 0;
  // Each side needs one vertex more than it has cells: 4 cells make 25 vertices.
  if (cells == 0 || !CreateVertexBuffer((cells + 1) * (cells + 1))) return false;
  GridIndexBuffer indices = CreateGridIndexBuffer(cells + 1, cells + 1);
  if (!indices.buffer) {
    // Without indices the vertices are dropped too, so a failed Create leaves no half-built grid.
    vertexBuffer.Reset();
    vertexCount = 0;
    return false;
  }
  indexBuffer = indices.buffer;
  indexedPrimitiveCount = indices.triangleCount;
  primitiveCount = indices.triangleCount;
  cells_ = cells;
  return true;
}

bool CoveredGrid::Fill(const Vec3 corners[4], float pictureWidth, float pictureHeight) {
  // A size of 1 stands in for a missing one to avoid dividing by zero.
  const float w = pictureWidth > 0 ? pictureWidth : 1.0f;
  const float h = pictureHeight > 0 ? pictureHeight : 1.0f;
  float uv[4][2];
  for (int i = 0; i < 4; ++i) {
    uv[i][0] = corners[i].x / w;
    uv[i][1] = corners[i].y / h;
  }
  return Fill(corners, uv);
}

bool CoveredGrid::Fill(const Vec3 corners[4], const float uv[4][2]) {
  if (!vertexBuffer || cells_ == 0) return false;
  GridVertex c[4];
  for (int i = 0; i < 4; ++i) c[i] = {corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1]};
  void* data = nullptr;
  if (FAILED(vertexBuffer->Lock(0, 0, &data, 0)) || !data) return false;
  // The grid's rows run from the top edge (left-top to right-top) to the bottom edge.
  static_assert(sizeof(GridVertex) == sizeof(PictureVertex));
  // Corners 1 and 2 swap places because the input runs down the left edge first.
  FillGridFromCorners(static_cast<GridVertex*>(data), cells_, cells_, c[0], c[2], c[1], c[3]);
  vertexBuffer->Unlock();
  return true;
}

}  // namespace zv
