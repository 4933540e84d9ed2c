// ParticleDrawTarget on the device: parameters and techniques set by name on the look's
// compiled effect, its images' frames, the blurred glow and the scene behind bound as
// textures, the run-time object's parts drawn through the drawing interface's
// DrawQuadRange with "wvpMatrix" set to the part's world x view x projection, and the glow
// drawn into the look's blur surface.
//
// A missing effect is never called through, and a look without textures draws nothing
// (the systems check HasEffect and HasFrame first).
#pragma once

#include "particles/systems/core/particle_draw_target.h"
#include "particles/systems/particle_system_mech.h"
#include "render/ab_render.h"

namespace zv {

class ParticleDeviceTarget final : public ParticleDrawTarget, private TargetViewHost {
 public:
  ParticleDeviceTarget(KL_ABRender& renderer, MRV_ParticleSystemMech& mech) : renderer_(renderer), mech_(mech) {}

  void UseLook(const ParticleProps& look) override;
  bool HasEffect() const override { return effect() != nullptr; }
  bool HasFrame(size_t index) const override { return look_ && look_->Frame(index) != nullptr; }
  void SetTexture(const char* name, ParticleTexture texture, size_t index) override;
  void SetFloat(const char* name, float value) override;
  void SetFloatArray(const char* name, const float* values, uint32_t count) override;
  void SetTechnique(const char* name) override;
  bool BeginGlow() override;
  void EndGlow(uint32_t extraPasses) override;
  void DrawPart(size_t part, const char* technique) override;
  void DrawPictureQuad() override;

 private:
  ID3DXEffect* effect() const { return look_ ? look_->effect.Get() : nullptr; }

  // The blur surface's host: target views and its passes over the renderer's picture quad.
  void PushTargetView(uint32_t width, uint32_t height, int mode) override;
  void PopTargetView() override;
  ScreenQuad GetPictureQuad() override { return {}; }
  void DrawPrimitives(const ScreenQuad&, ID3DXEffect* effect) override;

  KL_ABRender& renderer_;
  MRV_ParticleSystemMech& mech_;
  LookResources* look_ = nullptr;
  IDirect3DTexture9* glow_ = nullptr;
};

}  // namespace zv
