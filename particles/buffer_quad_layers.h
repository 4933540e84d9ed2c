// QuadLayers in Direct3D 9 vertex buffers: one managed, write-only XYZ|DIFFUSE|TEX1 buffer
// and one 16-bit index buffer (0 1 2 2 1 3 per quad) per layer, rebuilt only when a layer
// needs more quads than it holds. A layer whose buffers cannot be made holds no quads,
// so nothing is written or drawn past what exists.
#pragma once

#include <d3d9.h>
#include <wrl/client.h>

#include <vector>

#include "particles/core/quad_layers.h"

namespace zv {

class BufferQuadLayers : public QuadLayers {
 public:
  // Quads per layer: 16-bit indices address at most 65536 vertices.
  static constexpr uint32_t kMaxQuads = 16384;

  explicit BufferQuadLayers(IDirect3DDevice9* device) : device_(device) {}

  IDirect3DVertexBuffer9* VertexBuffer(size_t layer) const {
    return layer < buffers_.size() ? buffers_[layer].vertices.Get() : nullptr;
  }
  IDirect3DIndexBuffer9* IndexBuffer(size_t layer) const {
    return layer < buffers_.size() ? buffers_[layer].indices.Get() : nullptr;
  }

 protected:
  uint32_t ReserveQuads(size_t layer, uint32_t n) override;
  bool LockVertices(size_t layer) override;
  void WriteQuad(size_t layer, uint32_t index, const Quad& quad) override;
  void UnlockVertices(size_t layer) override;

 private:
  struct Buffers {
    Microsoft::WRL::ComPtr<IDirect3DVertexBuffer9> vertices;
    Microsoft::WRL::ComPtr<IDirect3DIndexBuffer9> indices;
    QuadVertex* locked = nullptr;
  };
  IDirect3DDevice9* device_;
  std::vector<Buffers> buffers_;
};

}  // namespace zv
