// CoveredGrid: the vertex grid an object draws over its covered area, (cells + 1)^2
// picture vertices with two triangles per cell, in managed buffers.
#pragma once

#include <cstdint>

#include "document/values.h"
#include "render/mesh_parts.h"
#include "render/vertex_types.h"

namespace zv {

class CoveredGrid : public KL_IndexedMesh<PictureVertex> {
 public:
  bool Create(uint32_t cells);
  // Corners in the covered area's order (left-top, left-bottom, right-top, right-bottom),
  // in picture pixels; texture coordinates are the picture fractions of the positions.
  bool Fill(const Vec3 corners[4], float pictureWidth, float pictureHeight);
  // The same with the corners' texture coordinates given (u, v per corner, same order).
  bool Fill(const Vec3 corners[4], const float uv[4][2]);
  uint32_t cells() const { return cells_; }

 private:
  uint32_t cells_ = 0;
};

}  // namespace zv
