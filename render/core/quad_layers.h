// The quads scene objects build and draw (the generators' particles, and the own quads of
// any family): the vertex layout (position, packed ARGB colour, u v: the platform's
// XYZ|DIFFUSE|TEX1), the quad builders, colour packing, and QuadLayers, the per-layer quad
// store an object writes into. The bookkeeping (counts, bounds, layer
// checks) is here; where the vertices go is the subclass's: the drawing layer writes them
// into locked vertex buffers, MemoryQuadLayers keeps them in memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "document/covered_rect.h"
#include "document/media_params.h"
#include "document/values.h"

namespace zv {

struct QuadVertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0xFFFFFFFFu;
  float u = 0, v = 0;
  friend bool operator==(const QuadVertex&, const QuadVertex&) = default;
};
static_assert(sizeof(QuadVertex) == 24);

// Vertices A, B, C, D (drawn as the triangles A B C and C B D).
using Quad = std::array<QuadVertex, 4>;

Quad MakeQuad(float x, float y, float z, float w, float h);
Quad MakeCornerQuad(float x, float y, float z, float w, float h);
Quad MakeAxisQuad(Vec3 centre, Vec3 right, Vec3 up, float scale);
// No texture coordinates: its callers set them.
Quad MakeSegmentQuad(Vec3 start, Vec3 direction, float length, float w0, float w1);
Quad QuadFromMediaQuad(const MediaQuad& q);
void SetQuadColor(Quad& quad, uint32_t argb);

// COLORREF (red low) and an alpha byte scaled by `alpha` into ARGB; each component
// saturates at 0 and 255 and rounds to nearest.
uint32_t PackColor(uint32_t colorref, uint8_t alphaByte, float alpha);
inline uint32_t PackColor(const ColorAlphaParam& c, float alpha) {
  return PackColor(c.color.Get(), c.Alpha(), alpha);
}

class QuadLayers {
 public:
  virtual ~QuadLayers() = default;

  void SetLayerCount(size_t layers);
  size_t LayerCount() const { return counts_.size(); }
  // Grows the layer's storage only when n exceeds what it holds; the bounds list always has
  // exactly n entries. An unknown layer is ignored.
  void SetQuadCount(size_t layer, uint32_t n);
  // The quads to draw: the count set, or fewer when the storage could not hold them.
  uint32_t QuadCount(size_t layer) const {
    return layer < counts_.size() ? std::min(counts_[layer], capacity_[layer]) : 0;
  }
  uint32_t Capacity(size_t layer) const { return layer < capacity_.size() ? capacity_[layer] : 0; }
  // False for an unknown layer or when its storage cannot be written.
  bool LockLayer(size_t layer);
  void UnlockLayer(size_t layer);
  bool IsLocked(size_t layer) const { return layer < locked_.size() && locked_[layer]; }
  // Writes quad `index` of a locked layer and keeps its bounds; an index beyond the layer's
  // count or its storage is ignored (nothing is written past the storage).
  void SetQuad(size_t layer, uint32_t index, const Quad& quad);
  const std::vector<CoveredRect>& Rects(size_t layer) const { return rects_.at(layer); }
  // Every bound of every layer, layer order then quad order.
  void AppendRects(std::vector<CoveredRect>* list) const;

 protected:
  // Makes storage for n quads; returns how many it holds (0 when it could make none).
  virtual uint32_t ReserveQuads(size_t layer, uint32_t n) { return n; }
  virtual bool LockVertices(size_t layer) { return true; }
  virtual void WriteQuad(size_t layer, uint32_t index, const Quad& quad) {}
  virtual void UnlockVertices(size_t layer) {}

 private:
  std::vector<uint32_t> counts_;
  std::vector<uint32_t> capacity_;
  std::vector<std::vector<CoveredRect>> rects_;
  std::vector<bool> locked_;
};

// Keeps the vertices in memory (tests and tools).
class MemoryQuadLayers final : public QuadLayers {
 public:
  const std::vector<Quad>& Quads(size_t layer) const { return quads_.at(layer); }
  int reserve_calls = 0;
  uint32_t quad_limit = UINT32_MAX;  // storage that cannot grow beyond this
  bool fail_lock_layer[2] = {false, false};

 protected:
  uint32_t ReserveQuads(size_t layer, uint32_t n) override;
  bool LockVertices(size_t layer) override { return !(layer < 2 && fail_lock_layer[layer]); }
  void WriteQuad(size_t layer, uint32_t index, const Quad& quad) override;

 private:
  std::vector<std::vector<Quad>> quads_;
};

}  // namespace zv
