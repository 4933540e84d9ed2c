/*
 * Gives each layer a vertex buffer that is rewritten under lock and an index buffer filled once
 * when it is made. Reserving comes first, then lock, write and unlock. The layer's locked pointer
 * lets a write through, so a write outside a lock does nothing.
 */
#include "particles/buffer_quad_layers.h"

#include <algorithm>
#include <cstring>

namespace zv {

static_assert(sizeof(QuadVertex) == 24, "XYZ | DIFFUSE | TEX1");
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

uint32_t BufferQuadLayers::ReserveQuads(size_t layer, uint32_t n) {
  if (buffers_.size() <= layer) buffers_.resize(layer + 1);
  Buffers& b = buffers_[layer];
  b.vertices.Reset();
  b.indices.Reset();
  b.locked = nullptr;
  // The cap keeps the last index within 16 bits: 16384 quads have 65536 vertices, numbered 0 to
  // 65535.
  n = std::min(n, kMaxQuads);
  if (!device_ || n == 0) return 0;
  if (FAILED(device_->CreateVertexBuffer(UINT(4 * n * sizeof(QuadVertex)), D3DUSAGE_WRITEONLY, kQuadFvf,
                                         D3DPOOL_MANAGED, b.vertices.GetAddressOf(), nullptr)) ||
      FAILED(device_->CreateIndexBuffer(UINT(6 * n * sizeof(uint16_t)), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                        D3DPOOL_MANAGED, b.indices.GetAddressOf(), nullptr))) {
    // Both are dropped together, since the vertex buffer may exist although the index buffer
    // failed.
    b.vertices.Reset();
    b.indices.Reset();
    return 0;
  }
  void* data = nullptr;
  if (FAILED(b.indices->Lock(0, 0, &data, 0)) || !data) {
    b.vertices.Reset();
    b.indices.Reset();
    return 0;
  }
  auto* out = static_cast<uint16_t*>(data);
  for (uint32_t q = 0; q < n; ++q) {
    // Quad 2 starts at vertex 8, giving 8 9 10 and 10 9 11, two triangles sharing an edge.
    const auto base = static_cast<uint16_t>(4 * q);
    const uint16_t six[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2), uint16_t(base + 1),
                             uint16_t(base + 3)};
    std::memcpy(out + 6 * q, six, sizeof six);
  }
  b.indices->Unlock();
  return n;
}

bool BufferQuadLayers::LockVertices(size_t layer) {
  if (layer >= buffers_.size() || !buffers_[layer].vertices) return false;
  Buffers& b = buffers_[layer];
  void* data = nullptr;
  if (FAILED(b.vertices->Lock(0, 0, &data, 0)) || !data) return false;
  b.locked = static_cast<QuadVertex*>(data);
  return true;
}

// The index is not checked here: it must stay below the count ReserveQuads returned.
void BufferQuadLayers::WriteQuad(size_t layer, uint32_t index, const Quad& quad) {
  Buffers& b = buffers_[layer];
  if (b.locked) std::memcpy(b.locked + 4 * index, quad.data(), sizeof(Quad));
}

void BufferQuadLayers::UnlockVertices(size_t layer) {
  Buffers& b = buffers_[layer];
  if (!b.locked) return;
  b.locked = nullptr;
  b.vertices->Unlock();
}

}  // namespace zv
