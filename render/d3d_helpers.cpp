/*
 * Clears whatever is bound as render target 0, and saves and restores that binding around an
 * off-screen pass. The references taken by Save keep both surfaces alive until Restore binds them
 * again and lets them go.
 */
#include "render/d3d_helpers.h"

namespace zv {

namespace {
bool HasStencil(D3DFORMAT f) {
  return f == D3DFMT_D24S8 || f == D3DFMT_D15S1 || f == D3DFMT_D24X4S4 || f == D3DFMT_D24FS8;
}
}  // namespace

HRESULT ClearBoundTarget(IDirect3DDevice9* device, D3DCOLOR color) {
  if (!device) return D3DERR_INVALIDCALL;
  DWORD flags = D3DCLEAR_TARGET;
  ComPtr<IDirect3DSurface9> depth;
  if (SUCCEEDED(device->GetDepthStencilSurface(&depth)) && depth) {
    D3DSURFACE_DESC desc{};
    flags |= D3DCLEAR_ZBUFFER;
    // Clear fails as a whole when asked for stencil on a depth format without stencil bits, so the
    // format decides this flag.
    if (SUCCEEDED(depth->GetDesc(&desc)) && HasStencil(desc.Format)) flags |= D3DCLEAR_STENCIL;
  }
  return device->Clear(0, nullptr, flags, color, 1.0f, 0);
}

ComPtr<IDirect3DSurface9> SurfaceOf(IDirect3DTexture9* texture) {
  ComPtr<IDirect3DSurface9> surface;
  if (texture) texture->GetSurfaceLevel(0, &surface);
  return surface;
}

void SavedTarget::Save(IDirect3DDevice9* device) {
  target_.Reset();
  depth_.Reset();
  device->GetRenderTarget(0, &target_);
  device->GetDepthStencilSurface(&depth_);
}

void SavedTarget::Restore(IDirect3DDevice9* device) {
  if (device && target_) {
    device->SetRenderTarget(0, target_.Get());
    // A null depth_ unbinds depth, which matches a Save that found none.
    device->SetDepthStencilSurface(depth_.Get());
  }
  target_.Reset();
  depth_.Reset();
}

}  // namespace zv
