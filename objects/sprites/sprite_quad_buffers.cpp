#include "objects/sprites/sprite_quad_buffers.h"

namespace zv {

SpriteVertex* SpriteQuadBuffers::Lock() {
  if (!geometry.vertexBuffer) return nullptr;
  void* data = nullptr;
  if (FAILED(geometry.vertexBuffer->Lock(0, 0, &data, 0)) || !data) return nullptr;
  // The buffer's memory holds nothing else: its vertices are written as sprite vertices.
  return static_cast<SpriteVertex*>(data);
}

void SpriteQuadBuffers::Unlock() {
  if (geometry.vertexBuffer) geometry.vertexBuffer->Unlock();
}

}  // namespace zv
