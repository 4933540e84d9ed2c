// DrawTarget for the effect-drawn sprites: the values, techniques and declared images go
// to the object's effect as DeviceDrawTarget sets them; layer 0 is the sprites' own quads,
// drawn through the effect onto the scene or, between BeginTarget and EndTarget, into the
// object's own target (the glow's 512 x 512 pair), and Target() names that target.
//
// Nothing is drawn through a missing effect. Without the target (a size that could not be
// made, a lost device) nothing meant for it is drawn, and neither is the picture quad that
// would lay it over the scene.
#pragma once

#include "render/ab_render.h"
#include "render/core/draw_target.h"
#include "render/device_draw_target.h"
#include "render/loaded_resources.h"
#include "render/render_target_pair.h"
#include "render/sprite_array.h"

namespace zv {

class SpriteDrawTarget final : public DrawTarget {
 public:
  SpriteDrawTarget(KL_ABRender& renderer, const LoadedResources& resources, const ParticleGeomArray& quads,
                   RenderTargetPair* target = nullptr)
      : values_(renderer, resources, {}), renderer_(renderer), resources_(resources), quads_(quads), target_(target) {}
  ~SpriteDrawTarget() override { EndTarget(); }

  float PictureWidth() const override { return values_.PictureWidth(); }
  float PictureHeight() const override { return values_.PictureHeight(); }
  void GetOutputScale(float out[2]) const override { values_.GetOutputScale(out); }
  bool HasEffect() const override { return values_.HasEffect(); }
  void SetTechnique(const char* name) override { values_.SetTechnique(name); }
  void SetFloat(const char* name, float value) override { values_.SetFloat(name, value); }
  void SetFloatArray(const char* name, const float* values, int count) override {
    values_.SetFloatArray(name, values, count);
  }
  void SetVector(const char* name, const Vec4& value) override { values_.SetVector(name, value); }
  void SetInt(const char* name, int32_t value) override { values_.SetInt(name, value); }
  void SetBool(const char* name, bool value) override { values_.SetBool(name, value); }
  void SetMatrix(const char* name, const Matrix& value) override { values_.SetMatrix(name, value); }
  void SetWorldViewProj(const char* name, const Matrix& world) override { values_.SetWorldViewProj(name, world); }
  void SetViewProj(const char* name) override { values_.SetViewProj(name); }
  void SetTexture(const char* name, TextureRef texture) override;
  void BindImage(const char* name) override { values_.BindImage(name); }
  size_t TextureCount() const override { return values_.TextureCount(); }
  void SetStageTexture(TextureRef texture) override { values_.SetStageTexture(texture); }

  void DrawPictureQuad() override;
  // Sprites have no grid.
  void DrawGrid() override {}
  void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) override;
  void BeginTarget(uint32_t argb) override;
  void EndTarget() override;
  // The glow draws its target once a frame and never flips it.
  void FlipTarget(uint32_t) override {}

 private:
  bool TargetReady() const { return target_ && target_->current(); }

  DeviceDrawTarget values_;  // the effect's values and the declared images
  KL_ABRender& renderer_;
  const LoadedResources& resources_;
  const ParticleGeomArray& quads_;
  RenderTargetPair* target_;
  bool inTarget_ = false;
  bool targetMissing_ = false;  // inside a BeginTarget that could not begin
};

}  // namespace zv
