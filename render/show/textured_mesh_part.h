// An indexed part of picture vertices with its own texture that sets itself up before
// each draw: it moves its own world matrix and, when it animates its texture coordinates,
// sets the texture transform of stage 0 (the renderer disables it again after the draw).
#pragma once

#include <d3d9.h>

#include "render/mesh_parts.h"
#include "render/vertex_types.h"

namespace zv {

class TexturedMeshPart : public KL_IndexedMesh<PictureVertex> {
 public:
  virtual void Prepare(float value) {}

  ComPtr<IDirect3DTexture9> texture;
};

}  // namespace zv
