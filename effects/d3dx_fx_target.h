// FxDrawTarget over a compiled D3DX effect: parameters, textures and techniques are set by
// name on the effect, textures come from what the object holds. The geometry calls are
// the renderer's: a subclass binds DrawPictureQuad and DrawGrid to it. A name the effect
// does not have is skipped (D3DX fails the call and nothing changes).
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include "effects/core/fx_draw_target.h"

namespace zv {

class D3DXFxTarget : public FxDrawTarget {
 public:
  // `effect` must not be null: an object without its effect is not drawn at all.
  D3DXFxTarget(ID3DXEffect* effect, float pictureWidth, float pictureHeight)
      : effect_(effect), width_(pictureWidth), height_(pictureHeight) {}

  void SetTextureSource(FxTexture which, IDirect3DBaseTexture9* texture) { textures_[static_cast<int>(which)] = texture; }

  float PictureWidth() const override { return width_; }
  float PictureHeight() const override { return height_; }
  void SetTechnique(const char* name) override { effect_->SetTechnique(name); }
  void SetFloatArray(const char* name, const float* values, int count) override {
    effect_->SetFloatArray(name, values, static_cast<UINT>(count));
  }
  void SetFloat(const char* name, float value) override { effect_->SetFloat(name, value); }
  void SetTexture(const char* name, FxTexture which) override {
    effect_->SetTexture(name, textures_[static_cast<int>(which)]);
  }
  void DrawPictureQuad() override {}
  void DrawGrid() override {}

  ID3DXEffect* effect() const { return effect_; }

 private:
  ID3DXEffect* effect_;
  float width_, height_;
  IDirect3DBaseTexture9* textures_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace zv
