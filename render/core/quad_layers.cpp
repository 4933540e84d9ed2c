/*
 * Builds quads of four vertices and keeps a count, capacity, bounds and lock flag per layer, while
 * virtual hooks store the vertices. A caller sets the layer count, then a layer's quad count,
 * locks the layer, writes its quads and unlocks it. SetQuad drops a write to a layer that is not
 * locked. The four vectors are resized together, so one check against counts_ covers them all.
 */
#include "render/core/quad_layers.h"

#include <algorithm>

namespace zv {
namespace {

QuadVertex At(Vec3 p, float u, float v) { return QuadVertex{p.x, p.y, p.z, 0xFFFFFFFFu, u, v}; }

uint8_t ToByte(float v) {
  if (v >= 1.0f) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

Quad MakeQuad(float x, float y, float z, float w, float h) {
  return {At({x - w / 2, y + h / 2, z}, 0, 1), At({x - w / 2, y - h / 2, z}, 0, 0),
          At({x + w / 2, y + h / 2, z}, 1, 1), At({x + w / 2, y - h / 2, z}, 1, 0)};
}

Quad MakeCornerQuad(float x, float y, float z, float w, float h) {
  return {At({x, y + h, z}, 0, 1), At({x, y, z}, 0, 0), At({x + w, y + h, z}, 1, 1), At({x + w, y, z}, 1, 0)};
}

Quad MakeAxisQuad(Vec3 c, Vec3 r, Vec3 u, float s) {
  const float k = s / 2;
  return {At(c + (u - r) * k, 0, 1), At(c - (u + r) * k, 0, 0), At(c + (r + u) * k, 1, 1),
          At(c + (r - u) * k, 1, 0)};
}

// d is the whole displacement to the far end and length just normalises it. The side vector is the
// unit direction turned 90 degrees in xy and halved: d (10, 0, 0), length 10 and w0 4 put the
// start corners at y +2 and -2. Length 0 gives no width at either end.
Quad MakeSegmentQuad(Vec3 s, Vec3 d, float length, float w0, float w1) {
  const Vec3 e = length != 0 ? d * (1.0f / length) : Vec3{};
  const Vec3 p = Vec3{-e.y, e.x, 0} * 0.5f;
  Quad q{At(s + p * w0, 0, 0), At(s - p * w0, 0, 0), At(s + d + p * w1, 0, 0), At(s + d - p * w1, 0, 0)};
  return q;
}

// Taking the corners as 1, 0, 3, 2 puts v = 1 first on each side, the vertex order of MakeQuad.
Quad QuadFromMediaQuad(const MediaQuad& q) {
  return {At(q.corners[1].Get(), 0, 1), At(q.corners[0].Get(), 0, 0), At(q.corners[3].Get(), 1, 1),
          At(q.corners[2].Get(), 1, 0)};
}

void SetQuadColor(Quad& quad, uint32_t argb) {
  for (auto& v : quad) v.color = argb;
}

uint32_t PackColor(uint32_t colorref, uint8_t alphaByte, float alpha) {
  const uint32_t r = ToByte(static_cast<float>(colorref & 0xFFu) / 255.0f);
  const uint32_t g = ToByte(static_cast<float>((colorref >> 8) & 0xFFu) / 255.0f);
  const uint32_t b = ToByte(static_cast<float>((colorref >> 16) & 0xFFu) / 255.0f);
  const uint32_t a = ToByte(alpha * static_cast<float>(alphaByte) / 255.0f);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void QuadLayers::SetLayerCount(size_t layers) {
  counts_.resize(layers, 0);
  capacity_.resize(layers, 0);
  rects_.resize(layers);
  locked_.resize(layers, false);
}

void QuadLayers::SetQuadCount(size_t layer, uint32_t n) {
  if (layer >= counts_.size()) return;
  // The storage may hold fewer than n, yet the count stays n: 100 asked with room for 60 makes
  // QuadCount return 60.
  if (n > capacity_[layer]) capacity_[layer] = ReserveQuads(layer, n);
  rects_[layer].resize(n);
  counts_[layer] = n;
}

bool QuadLayers::LockLayer(size_t layer) {
  if (layer >= counts_.size() || !LockVertices(layer)) return false;
  locked_[layer] = true;
  return true;
}

void QuadLayers::UnlockLayer(size_t layer) {
  // The flag limits UnlockVertices to layers that were really locked, so a second call does
  // nothing.
  if (layer >= counts_.size() || !locked_[layer]) return;
  locked_[layer] = false;
  UnlockVertices(layer);
}

void QuadLayers::SetQuad(size_t layer, uint32_t index, const Quad& quad) {
  // The capacity test is needed besides the count, which can be larger when storage fell short.
  if (layer >= counts_.size() || !locked_[layer] || index >= counts_[layer] || index >= capacity_[layer]) return;
  WriteQuad(layer, index, quad);
  // The bounds are the axis-aligned box around all four vertices in xy, so a rotated quad gets its
  // enclosing box; z is ignored.
  float x0 = quad[0].x, x1 = quad[0].x, y0 = quad[0].y, y1 = quad[0].y;
  for (const auto& v : quad) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  rects_[layer][index] = {x0, y0, x1 - x0, y1 - y0};
}

void QuadLayers::AppendRects(std::vector<CoveredRect>* list) const {
  for (const auto& layer : rects_) list->insert(list->end(), layer.begin(), layer.end());
}

uint32_t MemoryQuadLayers::ReserveQuads(size_t layer, uint32_t n) {
  ++reserve_calls;
  n = std::min(n, quad_limit);
  if (quads_.size() <= layer) quads_.resize(layer + 1);
  quads_[layer].resize(n);
  return n;
}

// The index needs no check here: SetQuad has held it below the capacity, the size ReserveQuads
// gave this vector.
void MemoryQuadLayers::WriteQuad(size_t layer, uint32_t index, const Quad& quad) {
  quads_[layer][index] = quad;
}

}  // namespace zv
