/*
 * Keeps two render-target textures so that one can be read while the other is drawn into. Begin
 * saves the device's target and binds the current texture, Flip swaps the roles, and End restores
 * what was saved. Both textures are in the default pool, so they must be released before a device
 * reset and created again after it.
 */
#include "render/render_target_pair.h"

#include <d3dx9.h>

#include "render/engine_context.h"

namespace zv {

bool RenderTargetPair::Create(uint32_t width, uint32_t height) {
  width_ = width;
  height_ = height;
  IDirect3DDevice9* device = Engine().device;
  if (width == 0 || height == 0 || !device) return false;
  ReleaseTextures();
  for (ComPtr<IDirect3DTexture9>& t : textures_) {
    if (FAILED(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &t, nullptr)))
      return false;
  }
  current_ = textures_[index_];
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(current_->GetLevelDesc(0, &desc))) {
    width_ = desc.Width;
    height_ = desc.Height;
  }
  return true;
}

bool RenderTargetPair::CreateFrom(IDirect3DTexture9* source, uint32_t width, uint32_t height) {
  const bool created = Create(width, height);
  if (source && created) {
    width_ = width;
    height_ = height;
    const ComPtr<IDirect3DSurface9> from = SurfaceOf(source);
    const ComPtr<IDirect3DSurface9> to = SurfaceOf(current_.Get());
    // The filter resamples, so the source may differ in size from the pair.
    if (from && to)
      D3DXLoadSurfaceFromSurface(to.Get(), nullptr, nullptr, from.Get(), nullptr, nullptr,
                                 D3DX_FILTER_TRIANGLE, 0);
  }
  return created;
}

// With index_ at 0, a flip makes texture 1 current, binds it cleared to opaque black, and returns
// texture 0, which holds what was drawn so far.
IDirect3DTexture9* RenderTargetPair::Flip() {
  index_ = (index_ + 1) % 2;
  current_ = textures_[index_];
  if (IDirect3DDevice9* device = Engine().device; device && current_) {
    device->SetRenderTarget(0, SurfaceOf(current_.Get()).Get());
    ClearBoundTarget(device, D3DCOLOR_ARGB(255, 0, 0, 0));
  }
  return textures_[(index_ + 1) % 2].Get();
}

void RenderTargetPair::Begin() {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !current_) return;
  savedTarget_.Save(device);
  device->SetRenderTarget(0, SurfaceOf(current_.Get()).Get());
  device->SetDepthStencilSurface(nullptr);
}

void RenderTargetPair::End() {
  IDirect3DDevice9* device = Engine().device;
  savedTarget_.Restore(device);
}

void RenderTargetPair::ReleaseTextures() {
  // This is a second reference to one of the two textures and would keep it alive if it stayed.
  current_.Reset();
  textures_[0].Reset();
  textures_[1].Reset();
}

}  // namespace zv
