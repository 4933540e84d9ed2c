// X meshes loaded into managed vertex and 16-bit index buffers with their bounding sphere.
#pragma once

#include <windows.h>

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/core/matrix.h"
#include "render/d3d_helpers.h"
#include "render/mesh_record.h"

namespace zv {

// Position, normal and one texture pair: the layout the meshes are converted to.
inline constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
inline constexpr uint32_t kMeshStride = 32;

// Parses the X file, converts it to kMeshFvf with computed normals, optimises it, and
// copies it into buffers of `vertexSize`-byte vertices. Empty on any failure.
MeshRecord MeshFromMemory(const void* bytes, size_t size, uint32_t vertexSize);
// The same from a file on a local drive (IsLocalFilePath); empty for any other path.
MeshRecord MeshFromFile(const std::wstring& path, uint32_t vertexSize);
// The module's "KLR" resource `id` as a mesh; empty when missing.
MeshRecord MeshFromModule(HMODULE module, int32_t id, uint32_t vertexSize);

}  // namespace zv
