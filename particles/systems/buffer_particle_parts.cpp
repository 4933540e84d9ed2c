/*
 * Keeps an indexed quad mesh for each part, handing out its locked vertices for filling and the
 * mesh itself for drawing.
 */
#include "particles/systems/buffer_particle_parts.h"

namespace zv {

// LockVertices casts the buffer's memory to QuadVertex, so a difference in size would put every
// vertex after the first in the wrong place.
static_assert(sizeof(QuadVertex) == sizeof(DX_V::PCT), "XYZ | DIFFUSE | TEX1");

const KL_IndexedMesh<DX_V::PCT>& BufferParticleParts::Mesh(size_t part) {
  if (part >= meshes_.size() || part >= PartCount()) return empty_;
  KL_IndexedMesh<DX_V::PCT>& mesh = meshes_[part];
  // Set again at each request, so the mesh carries the part's present transform.
  mesh.world = Transform(part);
  return mesh;
}

uint32_t BufferParticleParts::ReserveQuads(size_t part, uint32_t n) {
  // Slots are added up to the one asked for: on an empty list, part 3 creates 0 to 3.
  if (meshes_.size() <= part) meshes_.resize(part + 1);
  return meshes_[part].CreateQuadBuffers(n);
}

QuadVertex* BufferParticleParts::LockVertices(size_t part) {
  if (part >= meshes_.size() || !meshes_[part].vertexBuffer) return nullptr;
  void* data = nullptr;
  if (FAILED(meshes_[part].vertexBuffer->Lock(0, 0, &data, 0)) || !data) return nullptr;
  return static_cast<QuadVertex*>(data);
}

void BufferParticleParts::UnlockVertices(size_t part) {
  if (part < meshes_.size() && meshes_[part].vertexBuffer) meshes_[part].vertexBuffer->Unlock();
}

}  // namespace zv
