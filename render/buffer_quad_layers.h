// QuadLayers in Direct3D 9 buffers: one KL_IndexedMesh of XYZ|DIFFUSE|TEX1 vertices per
// layer (managed pool, so the layers survive a device reset), its 16-bit index buffer
// holding 0 1 2 2 1 3 per quad, grown geometrically when a layer needs more quads than it
// holds.
// The meshes are the parts the drawing interface's DrawQuadRange draws. A layer whose
// buffers cannot be made holds no quads, so nothing is written or drawn past what exists.
#pragma once

#include <vector>

#include "render/core/quad_layers.h"
#include "render/mesh_parts.h"

namespace zv {

class BufferQuadLayers : public QuadLayers {
 public:
  // Quads per layer: 16-bit indices address at most 65536 vertices.
  static constexpr uint32_t kMaxQuads = kMaxQuadsPer16BitPart;

  // The layer's mesh; an empty mesh (no buffers) for a layer never given quads.
  const KL_IndexedMesh<DX_V::PCT>& Mesh(size_t layer) const {
    return layer < meshes_.size() ? meshes_[layer].mesh : empty_;
  }

 protected:
  uint32_t ReserveQuads(size_t layer, uint32_t n) override;
  bool LockVertices(size_t layer) override;
  void WriteQuad(size_t layer, uint32_t index, const Quad& quad) override;
  void UnlockVertices(size_t layer) override;

 private:
  struct Layer {
    KL_IndexedMesh<DX_V::PCT> mesh;
    DX_V::PCT* locked = nullptr;
  };
  std::vector<Layer> meshes_;
  KL_IndexedMesh<DX_V::PCT> empty_;
};

}  // namespace zv
