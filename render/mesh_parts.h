// Mesh parts handed to the drawing interface: a transform node with a vertex buffer, and
// the same with a 16-bit index buffer. Buffers live in the managed pool and survive a
// device reset (unless a part's owner asks for dynamic vertices).
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "render/core/geometry_indices.h"
#include "render/core/transform_node.h"
#include "render/d3d_helpers.h"
#include "render/engine_context.h"
#include "render/vertex_types.h"

namespace zv {

// A copy shares the buffers (a reference is added) and copies the counts.
template <class V>
class KL_SimpleMesh : public KL_Frame {
 public:
  ComPtr<IDirect3DVertexBuffer9> vertexBuffer;
  V* lockedVertices = nullptr;
  uint32_t vertexCount = 0;
  D3DPRIMITIVETYPE primitiveType = D3DPT_TRIANGLESTRIP;
  uint32_t primitiveCount = 0;
  // Where the vertices live and how: managed buffers survive a device reset. A part that is
  // rewritten every frame may take dynamic default-pool vertices instead, which a discarding
  // lock hands out without waiting for the drawing already asked for; its owner then
  // releases and re-makes them around a reset.
  D3DPOOL vertexPool = D3DPOOL_MANAGED;
  DWORD vertexUsage = 0;

 protected:
  // A write-only buffer of n vertices in the vertex pool; false without a device or on failure.
  bool MakeVertexBuffer(uint32_t n) {
    vertexBuffer.Reset();
    vertexCount = 0;
    IDirect3DDevice9* device = Engine().device;
    if (!device || n == 0) return false;
    if (FAILED(device->CreateVertexBuffer(UINT(n * sizeof(V)), D3DUSAGE_WRITEONLY | vertexUsage, V::kFvf,
                                          vertexPool, &vertexBuffer, nullptr))) {
      vertexBuffer.Reset();
      return false;
    }
    vertexCount = n;
    return true;
  }
};

template <class V>
class KL_IndexedMesh : public KL_SimpleMesh<V> {
 public:
  ComPtr<IDirect3DIndexBuffer9> indexBuffer;
  uint32_t indexedPrimitiveCount = 0;  // two per quad
  uint16_t* lockedIndices = nullptr;

  // n vertices as a triangle list with no primitives yet.
  bool CreateVertexBuffer(uint32_t n) {
    const bool made = this->MakeVertexBuffer(n);
    this->primitiveType = D3DPT_TRIANGLELIST;
    this->primitiveCount = 0;
    return made;
  }

  // Buffers for n quads, capped at kMaxQuadsPer16BitPart so that no index wraps.
  // Returns the quads the buffers hold (0 on failure).
  uint32_t CreateQuadBuffers(uint32_t n) {
    n = n < kMaxQuadsPer16BitPart ? n : kMaxQuadsPer16BitPart;
    indexBuffer.Reset();
    indexedPrimitiveCount = 0;
    if (!CreateVertexBuffer(4 * n)) return 0;
    IDirect3DDevice9* device = Engine().device;
    if (FAILED(device->CreateIndexBuffer(UINT(6 * n * sizeof(uint16_t)), D3DUSAGE_WRITEONLY,
                                         D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer,
                                         nullptr))) {
      indexBuffer.Reset();
      return 0;
    }
    void* data = nullptr;
    if (FAILED(indexBuffer->Lock(0, 0, &data, 0)) || !data) {
      indexBuffer.Reset();
      return 0;
    }
    WriteQuadIndices(static_cast<uint16_t*>(data), n);
    indexBuffer->Unlock();
    indexedPrimitiveCount = 2 * n;
    return n;
  }

  uint32_t quadCapacity() const { return indexedPrimitiveCount / 2; }

  // Room for at least n quads (up to the cap). The buffers grow geometrically, so a count
  // that creeps up re-creates them a few times, and a steady count never.
  uint32_t EnsureQuadCapacity(uint32_t n) {
    const uint32_t have = quadCapacity();
    const uint32_t want = GrowCapacity(have, n, kMaxQuadsPer16BitPart);
    if (want == have && indexBuffer) return have;
    return CreateQuadBuffers(want);
  }
};

}  // namespace zv
