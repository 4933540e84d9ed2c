/*
 * Turns an X file from memory, a local path or a module resource into a mesh record. The module
 * loader passes its resource bytes to the memory loader; the memory and file loaders parse with
 * D3DX into system memory and end in one shared step, which converts the layout, reorders the mesh
 * and copies it into managed buffers. The device is read from Engine() at each call, so it must
 * exist by then. The materials and effects that D3DX hands back are released without being used.
 */
#include "resources/mesh_loader.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>

#include "render/engine_context.h"
#include "resources/document_adapters.h"
#include "resources/module_cache.h"

namespace zv {

namespace {

// Everything after the X file is parsed: shared by the memory and file loaders.
MeshRecord FinishMesh(IDirect3DDevice9* device, ID3DXMesh* loaded, ID3DXBuffer* adjacency,
                      uint32_t vertexSize) {
  // Stays at its defaults until the very end, so that an early return hands out no half-filled
  // record.
  MeshRecord out;
  ComPtr<ID3DXMesh> clone;
  if (FAILED(loaded->CloneMeshFVF(D3DXMESH_SYSTEMMEM, kMeshFvf, device, &clone)) || !clone)
    return out;
  // Replaces normals the file may have brought. Without adjacency, only faces that share a vertex
  // index are averaged, so vertices duplicated at the same position keep separate normals.
  if (FAILED(D3DXComputeNormals(clone.Get(), nullptr))) return out;
  const DWORD* adjacencyIn =
      adjacency ? static_cast<const DWORD*>(adjacency->GetBufferPointer()) : nullptr;
  const DWORD order = D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT;
  // Vertex-cache ordering is only a speed-up; some D3DX builds do not implement it.
  if (FAILED(clone->OptimizeInplace(order | D3DXMESHOPT_VERTEXCACHE, adjacencyIn, nullptr,
                                    nullptr, nullptr)))
    clone->OptimizeInplace(order, adjacencyIn, nullptr, nullptr, nullptr);

  // Counted only after optimising, because D3DXMESHOPT_COMPACT can drop unused vertices and faces.
  const uint32_t vertices = clone->GetNumVertices();
  const uint32_t faces = clone->GetNumFaces();
  // The index copy below assumes 16-bit indices and the vertex copy assumes kMeshStride, so a mesh
  // with another layout is refused here.
  if (vertices == 0 || faces == 0 || (clone->GetOptions() & D3DXMESH_32BIT) ||
      clone->GetNumBytesPerVertex() != kMeshStride || vertexSize == 0)
    return out;

  ComPtr<IDirect3DIndexBuffer9> ib;
  ComPtr<IDirect3DVertexBuffer9> vb;
  // Three two-byte indices per face: 100 faces take 600 bytes.
  const UINT indexBytes = UINT(faces) * 3 * sizeof(uint16_t);
  if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                       D3DPOOL_MANAGED, &ib, nullptr)) ||
      FAILED(device->CreateVertexBuffer(vertexSize * vertices, D3DUSAGE_WRITEONLY, 0,
                                        D3DPOOL_MANAGED, &vb, nullptr)))
    return out;

  void* from = nullptr;
  void* to = nullptr;
  if (FAILED(clone->LockIndexBuffer(D3DLOCK_READONLY, &from))) return out;
  if (SUCCEEDED(ib->Lock(0, 0, &to, 0)) && to) {
    std::memcpy(to, from, indexBytes);
    ib->Unlock();
  }
  clone->UnlockIndexBuffer();

  if (FAILED(clone->LockVertexBuffer(D3DLOCK_READONLY, &from))) return out;
  D3DXVECTOR3 centre(0, 0, 0);
  float radius = 0;
  // Reads the position at the start of each 32-byte vertex, so it has to run while the clone's
  // vertex buffer is locked.
  D3DXComputeBoundingSphere(static_cast<const D3DXVECTOR3*>(from), vertices, kMeshStride,
                            &centre, &radius);
  if (SUCCEEDED(vb->Lock(0, 0, &to, 0)) && to) {
    // The caller's vertex may be shorter or longer than the source's 32 bytes. With a vertexSize
    // of 24, position and normal are copied and the texture pair is dropped; with 40, all 32 bytes
    // are copied and the last 8 are zeroed.
    const uint32_t copied = std::min(vertexSize, kMeshStride);
    auto* dst = static_cast<uint8_t*>(to);
    const auto* src = static_cast<const uint8_t*>(from);
    for (uint32_t i = 0; i < vertices; ++i) {
      std::memcpy(dst + size_t(i) * vertexSize, src + size_t(i) * kMeshStride, copied);
      if (vertexSize > copied) std::memset(dst + size_t(i) * vertexSize + copied, 0,
                                           vertexSize - copied);
    }
    vb->Unlock();
  }
  clone->UnlockVertexBuffer();

  out.vertexBuffer = vb;
  out.indexBuffer = ib;
  out.vertexCount = vertices;
  out.faceCount = faces;
  out.radius = radius;
  out.centre = {centre.x, centre.y, centre.z};
  return out;
}

}  // namespace

MeshRecord MeshFromMemory(const void* bytes, size_t size, uint32_t vertexSize) {
  IDirect3DDevice9* device = Engine().device;
  // D3DX takes the length as a DWORD, so a larger size would be cut by the cast below.
  if (!device || !bytes || size == 0 || size > 0xFFFFFFFFu) return {};
  ComPtr<ID3DXBuffer> adjacency, materials, effects;
  DWORD materialCount = 0;
  ComPtr<ID3DXMesh> mesh;
  if (FAILED(D3DXLoadMeshFromXInMemory(bytes, DWORD(size), D3DXMESH_SYSTEMMEM, device,
                                       &adjacency, &materials, &effects, &materialCount,
                                       &mesh)) ||
      !mesh)
    return {};
  return FinishMesh(device, mesh.Get(), adjacency.Get(), vertexSize);
}

MeshRecord MeshFromFile(const std::wstring& path, uint32_t vertexSize) {
  IDirect3DDevice9* device = Engine().device;
  // The path comes from the document: only a file on a local drive is read.
  if (!device || !IsLocalFilePath(path)) return {};
  ComPtr<ID3DXBuffer> adjacency, materials, effects;
  DWORD materialCount = 0;
  ComPtr<ID3DXMesh> mesh;
  if (FAILED(D3DXLoadMeshFromXW(path.c_str(), D3DXMESH_SYSTEMMEM, device, &adjacency,
                                &materials, &effects, &materialCount, &mesh)) ||
      !mesh)
    return {};
  return FinishMesh(device, mesh.Get(), adjacency.Get(), vertexSize);
}

MeshRecord MeshFromModule(HMODULE module, int32_t id, uint32_t vertexSize) {
  // The bytes belong to the module, so nothing is freed here.
  const ResourceBytes bytes = FindModuleResource(module, id, L"KLR");
  if (!bytes) return {};
  return MeshFromMemory(bytes.data, bytes.size, vertexSize);
}

}  // namespace zv
