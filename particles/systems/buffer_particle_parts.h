// ParticleParts in Direct3D 9 buffers: one KL_IndexedMesh of XYZ|DIFFUSE|TEX1 vertices per
// part (managed pool, so the parts survive a device reset) with its 16-bit quad indices,
// re-made only when a part needs more quads than it holds. The meshes are what the drawing
// interface's DrawQuadRange draws; each takes its part's transform as its world matrix.
#pragma once

#include <vector>

#include "particles/systems/core/particle_parts.h"
#include "render/mesh_parts.h"

namespace zv {

class BufferParticleParts final : public ParticleParts {
 public:
  // The part's mesh with the part's transform as its world; an empty mesh for a part
  // never given quads.
  const KL_IndexedMesh<DX_V::PCT>& Mesh(size_t part);

 protected:
  uint32_t ReserveQuads(size_t part, uint32_t n) override;
  QuadVertex* LockVertices(size_t part) override;
  void UnlockVertices(size_t part) override;

 private:
  std::vector<KL_IndexedMesh<DX_V::PCT>> meshes_;
  KL_IndexedMesh<DX_V::PCT> empty_;
};

}  // namespace zv
