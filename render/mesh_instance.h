// A mesh of a 3D object: its buffers of 32-byte vertices, its texture, and the transform
// nodes at which it is drawn. A 3D object array draws each of its instances once per node
// of the instance's draw list; a frame tree draws one instance at every child of its own
// node. The nodes' cull flags say which faces each copy shows.
#pragma once

#include <d3d9.h>

#include <vector>

#include "render/mesh_parts.h"

namespace zv {

// The index count of a mesh is its face count, kept in indexedPrimitiveCount.
struct MeshInstance : KL_IndexedMesh<DX_V::PNT> {
  MeshInstance() { primitiveType = D3DPT_TRIANGLELIST; }

  ComPtr<IDirect3DTexture9> texture;
  // Drawn blended, and a second time with the opposite culling so both faces show.
  bool transparent = false;
  // Not owned: the nodes belong to the array's transform trees.
  std::vector<const KL_Frame*> drawList;
};

}  // namespace zv
