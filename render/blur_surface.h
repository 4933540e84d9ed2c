// Gaussian blur of a scene in two reduced-size render targets, through the blur effect's
// techniques "GaussianBlurVFirst", "GaussianBlurH" and "GaussianBlurV".
#pragma once

#include <d3d9.h>
#include <d3dx9effect.h>

#include <cstdint>

#include "document/media_param.h"
#include "render/core/blur_plan.h"
#include "render/core/screen_quad.h"
#include "render/d3d_helpers.h"
#include "render/losable.h"

namespace zv {

// What the blur needs of the drawing interface: target views and a quad drawn through
// the passes of an effect.
class TargetViewHost {
 public:
  virtual void PushTargetView(uint32_t width, uint32_t height, int mode) = 0;
  virtual void PopTargetView() = 0;
  virtual ScreenQuad GetPictureQuad() = 0;
  // Runs every pass of `effect` (never null here) over `quad`.
  virtual void DrawPrimitives(const ScreenQuad& quad, ID3DXEffect* effect) = 0;

 protected:
  ~TargetViewHost() = default;
};

class MRV_BlurSurface : public MRV_LosableObj {
 public:
  MRV_BlurSurface();
  ~MRV_BlurSurface() override = default;

  // A percentage; the blur targets shrink by it (at most 80 %). Every change of the
  // quality parameter re-creates the targets; SetQuality always does.
  void SetQuality(uint32_t quality);
  MediaParamT<uint32_t>& qualityParam() { return quality_; }
  // Keeps the quality equal to an owner's parameter from now on (set at once).
  void FollowQuality(MediaParamTB<uint32_t>& ownerQuality);
  void SetEffect(ID3DXEffect* effect) { effect_ = effect; }
  void SetBaseSize(uint32_t width, uint32_t height) {
    baseWidth_ = width;
    baseHeight_ = height;
  }
  void Recreate();

  void OnLostDevice() override;
  void OnResetDevice() override;

  // Makes texture A the render target (no depth surface) inside a target view and clears
  // it; the caller then draws the scene to blur. False when there is nothing to draw into.
  bool Begin(TargetViewHost& host);
  // 2 + 2n passes ending in A; restores the caller's target. Without an effect or targets
  // no pass runs and A holds the scene as drawn.
  IDirect3DTexture9* Blur(TargetViewHost& host, uint32_t extraPasses);

  uint32_t quality() const { return quality_.Get(); }
  uint32_t blurWidth() const { return blurWidth_; }
  uint32_t blurHeight() const { return blurHeight_; }
  IDirect3DTexture9* textureA() const { return a_.Get(); }
  IDirect3DTexture9* textureB() const { return b_.Get(); }
  // Passes run by the last Blur (for checks and diagnostics).
  uint32_t lastPassCount() const { return lastPassCount_; }

 private:
  void RestoreTarget();

  MediaParamT<uint32_t> quality_{0};
  ComPtr<ID3DXEffect> effect_;
  uint32_t baseWidth_ = 0, baseHeight_ = 0;
  uint32_t blurWidth_ = 0, blurHeight_ = 0;
  ComPtr<IDirect3DTexture9> a_, b_;
  SavedTarget savedTarget_;
  bool begun_ = false;
  uint32_t lastPassCount_ = 0;
  SmartCalbackCtrl<MRV_BlurSurface> onQuality_{&MRV_BlurSurface::Recreate, this};
  KL_FunLightCtrl<uint32_t, MRV_BlurSurface> ownerQuality_{&MRV_BlurSurface::SetQuality, this};
};

}  // namespace zv
