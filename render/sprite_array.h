// The geometry of a sprite object: one quad per sprite in a quad-indexed part with its
// transform, of which the first GetDrawCount quads are drawn. SpriteArraySource is what
// the renderer reads of a sprite run-time object to draw it.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "render/mesh_parts.h"

namespace zv {

template <class V>
class KL_SpriteArrayT : public KL_IndexedMesh<V> {
 public:
  // The quads of the sprites in list order that are drawn this frame.
  uint32_t GetDrawCount() const { return drawCount; }
  uint32_t drawCount = 0;
};

using ParticleGeomArray = KL_SpriteArrayT<DX_V::PCT>;

class SpriteArraySource {
 public:
  virtual ~SpriteArraySource() = default;
  virtual const ParticleGeomArray& Geometry() const = 0;
  // The animation's current frame.
  virtual IDirect3DTexture9* CurrentTexture() const = 0;
  // Drawn over the same quads in a second pass; null for none.
  virtual IDirect3DTexture9* GetSecondTexture() const = 0;
  // 0 alpha blending, 1 additive.
  virtual int BlendMode() const = 0;
};

}  // namespace zv
