#include "render/buffer_quad_layers.h"

#include <algorithm>
#include <cstring>

namespace zv {

static_assert(sizeof(QuadVertex) == sizeof(DX_V::PCT), "XYZ | DIFFUSE | TEX1");
static_assert(sizeof(Quad) == 4 * sizeof(DX_V::PCT));

// Called only for more quads than the layer holds: the buffers grow geometrically, so a
// particle count that creeps up re-creates them a few times and a steady one never.
uint32_t BufferQuadLayers::ReserveQuads(size_t layer, uint32_t n) {
  while (meshes_.size() <= layer) {
    KL_IndexedMesh<DX_V::PCT>& mesh = meshes_.emplace_back().mesh;
    if (DynamicVertices()) {
      mesh.vertexPool = D3DPOOL_DEFAULT;
      mesh.vertexUsage = D3DUSAGE_DYNAMIC;
    }
  }
  Layer& l = meshes_[layer];
  if (n == 0) return l.mesh.quadCapacity();
  const uint32_t held = l.mesh.EnsureQuadCapacity(n);
  l.quads.resize(held);
  return held;
}

// The copy is written even while the device is lost, so the restore pass hands over the
// latest quads.
bool BufferQuadLayers::LockVertices(size_t layer) {
  return layer < meshes_.size() && !meshes_[layer].quads.empty();
}

void BufferQuadLayers::WriteQuad(size_t layer, uint32_t index, const Quad& quad) {
  Layer& l = meshes_[layer];
  if (index < l.quads.size()) l.quads[index] = quad;
}

void BufferQuadLayers::UnlockVertices(size_t layer) { Upload(layer); }

void BufferQuadLayers::Upload(size_t layer) {
  Layer& l = meshes_[layer];
  const uint32_t n = std::min<uint32_t>(QuadCount(layer), uint32_t(l.quads.size()));
  if (!l.mesh.vertexBuffer || n == 0) return;
  void* data = nullptr;
  const DWORD flags = (l.mesh.vertexUsage & D3DUSAGE_DYNAMIC) ? D3DLOCK_DISCARD : 0;
  if (FAILED(l.mesh.vertexBuffer->Lock(0, UINT(n * sizeof(Quad)), &data, flags)) || !data) return;
  std::memcpy(data, l.quads.data(), n * sizeof(Quad));
  l.mesh.vertexBuffer->Unlock();
}

void BufferQuadLayers::OnLostDevice() {
  for (Layer& l : meshes_)
    if (l.mesh.vertexUsage & D3DUSAGE_DYNAMIC) l.mesh.vertexBuffer.Reset();
}

void BufferQuadLayers::OnResetDevice() {
  // The restore pass runs on every slide change too: only what the release pass let go.
  for (size_t i = 0; i < meshes_.size(); ++i) {
    Layer& l = meshes_[i];
    if (l.mesh.vertexBuffer || l.mesh.quadCapacity() == 0) continue;
    if (l.mesh.CreateVertexBuffer(4 * l.mesh.quadCapacity())) Upload(i);
  }
}

}  // namespace zv
