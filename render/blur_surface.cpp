/*
 * Lets a caller draw into texture A, then blurs it by passing it back and forth between A and B. A
 * frame calls Begin, draws, then calls Blur, which returns A and puts the caller's target back.
 * The targets are rebuilt by Recreate when the quality changes or the device comes back, so a
 * texture pointer handed out earlier must not be kept across either.
 */
#include "render/blur_surface.h"

#include <algorithm>

#include "render/engine_context.h"

namespace zv {

MRV_BlurSurface::MRV_BlurSurface() { onQuality_.AppendTo(quality_); }

void MRV_BlurSurface::SetQuality(uint32_t quality) {
  quality_.Assign(quality);
  quality_.NotifyControls(nullptr);  // the callback re-creates the targets
}

void MRV_BlurSurface::FollowQuality(MediaParamTB<uint32_t>& ownerQuality) {
  ownerQuality_.Attach(ownerQuality);
}

void MRV_BlurSurface::Recreate() {
  if (baseWidth_ == 0 || baseHeight_ == 0) return;
  const BlurSize size = BlurTargetSize(baseWidth_, baseHeight_, quality_.Get());
  blurWidth_ = size.width;
  blurHeight_ = size.height;
  // The old targets go first, so old and new ones do not take up video memory together.
  a_.Reset();
  b_.Reset();
  IDirect3DDevice9* device = Engine().device;
  if (!device) return;
  const auto make = [&](ComPtr<IDirect3DTexture9>& t) {
    // Render targets have to live in the default pool, which is why OnLostDevice releases them
    // before a reset.
    if (FAILED(device->CreateTexture(blurWidth_, blurHeight_, 1, D3DUSAGE_RENDERTARGET,
                                     D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, t.ReleaseAndGetAddressOf(),
                                     nullptr)))
      t.Reset();
  };
  make(a_);
  make(b_);
}

void MRV_BlurSurface::OnLostDevice() {
  a_.Reset();
  b_.Reset();
}

void MRV_BlurSurface::OnResetDevice() {
  if (baseWidth_ != 0 && baseHeight_ != 0) Recreate();
}

bool MRV_BlurSurface::Begin(TargetViewHost& host) {
  IDirect3DDevice9* device = Engine().device;
  begun_ = false;
  if (!device || !a_) return false;
  // Saved before the next two calls replace what the caller had bound.
  savedTarget_.Save(device);
  device->SetRenderTarget(0, SurfaceOf(a_.Get()).Get());
  device->SetDepthStencilSurface(nullptr);
  host.PushTargetView(blurWidth_, blurHeight_, 3);
  ClearBoundTarget(device, D3DCOLOR_ARGB(0, 0, 0, 0));
  begun_ = true;
  return true;
}

IDirect3DTexture9* MRV_BlurSurface::Blur(TargetViewHost& host, uint32_t extraPasses) {
  lastPassCount_ = 0;
  IDirect3DDevice9* device = Engine().device;
  if (device && effect_ && a_ && b_) {
    effect_->SetFloat("TexW", float(blurWidth_));
    effect_->SetFloat("TexH", float(blurHeight_));
    // One extra pass pair makes 4 passes: A to B, B to A, and the same again.
    for (uint32_t i = 0; i < BlurPassCount(extraPasses); ++i) {
      const BlurPass pass = BlurPassAt(i);
      IDirect3DTexture9* destination = pass.destination == BlurTarget::kA ? a_.Get() : b_.Get();
      IDirect3DTexture9* source = pass.source == BlurTarget::kA ? a_.Get() : b_.Get();
      // The temporary surface reference may end with this statement, because the device holds its
      // own.
      device->SetRenderTarget(0, SurfaceOf(destination).Get());
      ClearBoundTarget(device, D3DCOLOR_ARGB(0, 0, 0, 0));
      effect_->SetTexture("Texture", source);
      effect_->SetTechnique(pass.technique);
      host.DrawPrimitives(host.GetPictureQuad(), effect_.Get());
      ++lastPassCount_;
    }
  }
  RestoreTarget();
  // begun_ keeps the pop paired with the push in Begin; a Blur without a successful Begin pops
  // nothing.
  if (begun_) host.PopTargetView();
  begun_ = false;
  // Null when the targets could not be made.
  return a_.Get();
}

void MRV_BlurSurface::RestoreTarget() {
  IDirect3DDevice9* device = Engine().device;
  savedTarget_.Restore(device);
}

}  // namespace zv
