#include "render/buffer_quad_layers.h"

#include <cstring>

namespace zv {

static_assert(sizeof(QuadVertex) == sizeof(DX_V::PCT), "XYZ | DIFFUSE | TEX1");

// Called only for more quads than the layer holds: the buffers grow geometrically, so a
// particle count that creeps up re-creates them a few times and a steady one never.
uint32_t BufferQuadLayers::ReserveQuads(size_t layer, uint32_t n) {
  if (meshes_.size() <= layer) meshes_.resize(layer + 1);
  Layer& l = meshes_[layer];
  l.locked = nullptr;
  if (n == 0) return l.mesh.quadCapacity();
  return l.mesh.EnsureQuadCapacity(n);
}

bool BufferQuadLayers::LockVertices(size_t layer) {
  if (layer >= meshes_.size() || !meshes_[layer].mesh.vertexBuffer) return false;
  Layer& l = meshes_[layer];
  void* data = nullptr;
  if (FAILED(l.mesh.vertexBuffer->Lock(0, 0, &data, 0)) || !data) return false;
  l.locked = static_cast<DX_V::PCT*>(data);
  return true;
}

void BufferQuadLayers::WriteQuad(size_t layer, uint32_t index, const Quad& quad) {
  Layer& l = meshes_[layer];
  if (l.locked) std::memcpy(l.locked + 4 * index, quad.data(), sizeof(Quad));
}

void BufferQuadLayers::UnlockVertices(size_t layer) {
  Layer& l = meshes_[layer];
  if (!l.locked) return;
  l.locked = nullptr;
  l.mesh.vertexBuffer->Unlock();
}

}  // namespace zv
