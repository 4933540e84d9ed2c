// A mesh of a 3D object: its buffers of 32-byte vertices, its texture, and the transform
// nodes at which it is drawn. A 3D object array draws each of its instances once per node
// of the instance's draw list; a frame tree draws one instance at every child of its own
// node. The nodes' cull flags say which faces each copy shows.
#pragma once

#include <d3d9.h>

#include <vector>

#include "render/mesh_parts.h"

namespace zv {

namespace DX_V {
// Position, normal and one texture coordinate pair: 32 bytes, the layout meshes load in.
struct PNT {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
};
static_assert(sizeof(PNT) == 32);
}  // namespace DX_V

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
