// DrawTarget on the device: parameters and techniques set by name on the object's compiled
// effect, its declared images bound from what it loaded, the picture view's matrices and
// output scale, its grid and quad layers drawn through the drawing interface, and its
// off-screen target made current and viewed through the renderer's target view.
//
// A missing effect is never called through: without one only the fixed-function layer
// draws. Without the off-screen target's texture (a lost device, or a size that could not
// be made) nothing of the effect path that needs it draws: it would land on the scene.
#pragma once

#include "render/ab_render.h"
#include "render/buffer_quad_layers.h"
#include "render/core/draw_target.h"
#include "render/covered_grid.h"
#include "render/loaded_resources.h"

namespace zv {

// The geometry an object owns (either may be absent).
struct OwnGeometry {
  const CoveredGrid* grid = nullptr;
  const BufferQuadLayers* layers = nullptr;
};

class DeviceDrawTarget final : public DrawTarget {
 public:
  DeviceDrawTarget(KL_ABRender& renderer, const LoadedResources& resources, OwnGeometry geometry)
      : renderer_(renderer), resources_(resources), geometry_(geometry) {}
  ~DeviceDrawTarget() override { EndTarget(); }

  float PictureWidth() const override { return float(renderer_.GetPictureWidth()); }
  float PictureHeight() const override { return float(renderer_.GetPictureHeight()); }
  void GetOutputScale(float out[2]) const override;

  bool HasEffect() const override { return resources_.effect != nullptr; }
  void SetTechnique(const char* name) override;
  void SetFloat(const char* name, float value) override;
  void SetFloatArray(const char* name, const float* values, int count) override;
  void SetVector(const char* name, const Vec4& value) override;
  void SetInt(const char* name, int32_t value) override;
  void SetBool(const char* name, bool value) override;
  void SetMatrix(const char* name, const Matrix& value) override;
  void SetWorldViewProj(const char* name, const Matrix& world) override;
  void SetViewProj(const char* name) override;

  void SetTexture(const char* name, TextureRef texture) override;
  void BindImage(const char* name) override;
  size_t TextureCount() const override;
  void SetStageTexture(TextureRef texture) override;

  void DrawPictureQuad() override;
  void DrawGrid() override;
  void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) override;
  void BeginTarget(uint32_t argb) override;
  void EndTarget() override;
  void FlipTarget(uint32_t argb) override;

  // The texture a reference names; null when there is none.
  IDirect3DTexture9* Resolve(TextureRef texture) const;

 private:
  ID3DXEffect* effect() const { return resources_.effect.Get(); }

  KL_ABRender& renderer_;
  const LoadedResources& resources_;
  OwnGeometry geometry_;
  bool inTarget_ = false;
  bool targetAsked_ = false;  // a target was begun, whether or not it could be
};

}  // namespace zv
