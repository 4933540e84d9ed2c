// World-space geometry shared by the picture view and the effects: a solid-colour quad,
// a plain buffer of textured vertices, grid index buffers and grids spread over corners.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "render/core/geometry_indices.h"
#include "render/core/view_math.h"
#include "render/mesh_parts.h"

namespace zv {

// Corners 0 = (x, y + h), 1 = (x, y), 2 = (x + w, y + h), 3 = (x + w, y): a strip of two.
class SolidQuad : public KL_SimpleMesh<DX_V::PC> {
 public:
  bool Create();
  void Set(const FloatRect& rect, D3DCOLOR argb);
  void SetRect(float x, float y, float w, float h);
  void SetCorners(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
  void SetRgb(uint32_t rgb);
  // Alpha of vertex 0 from a, 2 from b, 1 from c, 3 from d (fractions 0..1).
  void SetAlphas(float a, float b, float c, float d);
  const DX_V::PC& vertex(int i) const { return vertices_[i & 3]; }

 private:
  // The buffer is write-only: changes are made here and uploaded whole.
  void Upload();
  DX_V::PC vertices_[4] = {};
};

// Alpha blending on, colour and alpha from the diffuse colour; the caller's transforms.
void DrawSolidQuad(const SolidQuad& quad);

// Vertex of a textured grid: position and one texture coordinate pair (20 bytes).
struct GridVertexPT {
  float x, y, z, u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;
};
static_assert(sizeof(GridVertexPT) == sizeof(GridVertex));

class VertexBuffer {
 public:
  bool Create(uint32_t n, DWORD usage, D3DPOOL pool);
  IDirect3DVertexBuffer9* buffer() const { return buffer_.Get(); }
  uint32_t count() const { return count_; }

 private:
  ComPtr<IDirect3DVertexBuffer9> buffer_;
  uint32_t count_ = 0;
};

struct GridIndexBuffer {
  ComPtr<IDirect3DIndexBuffer9> buffer;
  uint32_t triangleCount = 0;
  uint16_t* locked = nullptr;
};

// Grid of `columns` x `rows` vertices; an empty record when the grid has no cell.
GridIndexBuffer CreateGridIndexBuffer(uint32_t columns, uint32_t rows);

// (columns + 1) x (rows + 1) textured vertices and the index buffer of their cells.
class QuadGrid {
 public:
  bool Create(uint32_t columns, uint32_t rows, DWORD usage = D3DUSAGE_WRITEONLY,
              D3DPOOL pool = D3DPOOL_MANAGED);
  bool FillFromCorners(const GridVertex& c0, const GridVertex& c1, const GridVertex& c2,
                       const GridVertex& c3);
  void Draw() const;

  uint32_t columns() const { return columns_; }
  uint32_t rows() const { return rows_; }
  const VertexBuffer& vertices() const { return vertices_; }
  const GridIndexBuffer& indices() const { return indices_; }

 private:
  VertexBuffer vertices_;
  uint32_t columns_ = 0, rows_ = 0;
  GridIndexBuffer indices_;
};

}  // namespace zv
