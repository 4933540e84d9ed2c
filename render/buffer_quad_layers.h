// QuadLayers in Direct3D 9 buffers: one KL_IndexedMesh of XYZ|DIFFUSE|TEX1 vertices per
// layer, its 16-bit index buffer holding 0 1 2 2 1 3 per quad, grown geometrically when a
// layer needs more quads than it holds.
// The quads are written into a copy in memory and handed to the vertex buffer when the layer
// is unlocked. Layers made while a losable registry is current (a document's) keep their
// vertices in dynamic default-pool buffers, handed over with a discarding lock that does not
// wait for the frame before to be drawn (a plain lock does, every frame, for every layer); the
// release pass lets them go and the restore pass makes them again from the copy. Layers made
// with no registry keep managed buffers, which survive a reset by themselves.
// The meshes are the parts the drawing interface's DrawQuadRange draws. A layer whose
// buffers cannot be made holds no quads, so nothing is written or drawn past what exists.
#pragma once

#include <vector>

#include "render/core/quad_layers.h"
#include "render/losable.h"
#include "render/mesh_parts.h"

namespace zv {

class BufferQuadLayers : public QuadLayers, private MRV_LosableObj {
 public:
  // Quads per layer: 16-bit indices address at most 65536 vertices.
  static constexpr uint32_t kMaxQuads = kMaxQuadsPer16BitPart;

  // The layer's mesh; an empty mesh (no buffers) for a layer never given quads.
  const KL_IndexedMesh<DX_V::PCT>& Mesh(size_t layer) const {
    return layer < meshes_.size() ? meshes_[layer].mesh : empty_;
  }
  // Whether the vertices are dynamic (released and made again around a device reset).
  bool DynamicVertices() const { return registry() != nullptr; }

 protected:
  uint32_t ReserveQuads(size_t layer, uint32_t n) override;
  bool LockVertices(size_t layer) override;
  void WriteQuad(size_t layer, uint32_t index, const Quad& quad) override;
  void UnlockVertices(size_t layer) override;

 private:
  void OnLostDevice() override;
  void OnResetDevice() override;
  // The layer's first quads (its count) from the copy into its vertex buffer.
  void Upload(size_t layer);

  struct Layer {
    KL_IndexedMesh<DX_V::PCT> mesh;
    std::vector<Quad> quads;  // what the vertex buffer holds, kept for a device reset
  };
  std::vector<Layer> meshes_;
  KL_IndexedMesh<DX_V::PCT> empty_;
};

}  // namespace zv
