// A loaded X mesh: its managed buffers, counts and bounding sphere, as the resource manager
// hands it out (resources/mesh_loader.h makes it).
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "document/values.h"
#include "render/d3d_helpers.h"

namespace zv {

struct MeshRecord {
  ComPtr<IDirect3DVertexBuffer9> vertexBuffer;
  ComPtr<IDirect3DIndexBuffer9> indexBuffer;
  uint32_t vertexCount = 0;
  uint32_t faceCount = 0;
  float radius = 0;
  Vec3 centre;

  bool empty() const { return vertexCount == 0; }
};

}  // namespace zv
