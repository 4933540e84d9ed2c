// MRV_ParticleSystemMech: the run-time object of every engine-family particle system. It
// owns the system's clone and the mesh parts its quads are written into, loads each look's
// device resources (the textures of its images, its effect, its glow surface with the blur
// effect 202 of "common_res.dll") from the current resource manager when the clone attaches,
// forwards each frame's time to the clone, and lets the clone draw through the drawing
// interface.
//
// Device loss: the parts live in the managed pool, the glow surfaces are losable objects of
// the resource manager (its release and restore passes reach them), and the effects and
// textures belong to the manager.
#pragma once

#include <d3dx9effect.h>

#include <memory>
#include <vector>

#include "particles/systems/core/particle_system_ctrl.h"
#include "particles/systems/buffer_particle_parts.h"
#include "render/blur_surface.h"
#include "render/render_obj.h"
#include "render/texture_set.h"

namespace zv {

// What one look holds on the device.
struct LookResources {
  const ParticleProps* look = nullptr;
  ComPtr<ID3DXEffect> effect;
  std::vector<TextureSet*> sets;  // one per image link
  ComPtr<ID3DXEffect> blurEffect;
  MRV_BlurSurface glow;

  // The texture of image i at the look's own frame; null without one.
  IDirect3DTexture9* Frame(size_t i) const;
};

class MRV_ParticleSystemMech final : public KL_ABObj, public ParticleMech {
 public:
  // Takes the clone; attaches it (its parts, its looks' resources) and resets it (its
  // warm-up).
  explicit MRV_ParticleSystemMech(std::unique_ptr<MRV_ParticleSystemCtrl> clone);

  void Render(KL_ABRender& renderer) override;
  bool NeedsBackground() const override { return active_ && system_->NeedsBackground(); }
  void FrameMove(float time) override { system_->Update(time); }
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}

  ParticleParts& Parts() override { return parts_; }
  void LoadLook(ParticleProps& look) override;

  MRV_ParticleSystemCtrl& system() const { return *system_; }
  BufferParticleParts& parts() { return parts_; }
  // The device resources of a look; null for a look that was never loaded.
  LookResources* ResourcesOf(const ParticleProps& look) const;

 private:
  MRV_ParticleSystemCtrl* system_;  // the clone, owned by the KL_ABObj part
  BufferParticleParts parts_;
  std::vector<std::unique_ptr<LookResources>> looks_;
};

// The family's maker (systems_runtime.cpp installs it).
MRV_RenderObj* MakeParticleSystemMech(std::unique_ptr<MRV_ParticleSystemCtrl> clone);

}  // namespace zv
