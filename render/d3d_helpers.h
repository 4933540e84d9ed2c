// Small glue between the engine's device-free types and Direct3D 9.
#pragma once

#include <d3d9.h>
#include <wrl/client.h>

#include <cstring>

#include "render/core/matrix.h"

namespace zv {

using Microsoft::WRL::ComPtr;

inline D3DMATRIX ToD3D(const Matrix& m) {
  D3DMATRIX out;
  static_assert(sizeof(out) == sizeof(m.m));
  std::memcpy(&out, m.m, sizeof(out));
  return out;
}

inline Matrix FromD3D(const D3DMATRIX& m) {
  Matrix out;
  std::memcpy(out.m, &m, sizeof(out.m));
  return out;
}

inline HRESULT SetTransform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE state,
                            const Matrix& m) {
  const D3DMATRIX d = ToD3D(m);
  return device->SetTransform(state, &d);
}

// Clears render target 0, and depth (and stencil) only when a depth surface is bound:
// asking to clear a depth buffer that is not there fails the whole clear.
HRESULT ClearBoundTarget(IDirect3DDevice9* device, D3DCOLOR color);

// Render target 0 and the depth surface of the moment, put back after an off-screen pass
// (which binds its own target without a depth surface).
class SavedTarget {
 public:
  void Save(IDirect3DDevice9* device);
  // Binds what Save found and forgets it; nothing when nothing was saved.
  void Restore(IDirect3DDevice9* device);

 private:
  ComPtr<IDirect3DSurface9> target_;
  ComPtr<IDirect3DSurface9> depth_;
};

// Level 0 of a texture (null for a null texture).
ComPtr<IDirect3DSurface9> SurfaceOf(IDirect3DTexture9* texture);

}  // namespace zv
