// The sprites' quads in Direct3D 9 buffers: the ParticleGeomArray's vertex buffer of
// XYZ|DIFFUSE|TEX1 vertices and its 16-bit index buffer (managed pool: they survive a
// device reset), remade only when the sprite count changes.
#pragma once

#include "objects/sprites/core/sprite_set.h"
#include "render/sprite_array.h"

namespace zv {

static_assert(sizeof(SpriteVertex) == sizeof(DX_V::PCT), "a sprite vertex is written as the platform's PCT vertex");

class SpriteQuadBuffers final : public SpriteQuadStore {
 public:
  uint32_t MakeQuads(uint32_t n) override { return geometry.CreateQuadBuffers(n); }
  uint32_t QuadCapacity() const override { return geometry.quadCapacity(); }
  SpriteVertex* Lock() override;
  void Unlock() override;

  ParticleGeomArray geometry;
};

}  // namespace zv
