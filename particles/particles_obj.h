// KL_ParticlesObj: the run-time object of every particle generator. It owns the
// generator's clone and its quad layers (in vertex buffers), takes what the generator
// declared (its textures, effect and off-screen target) from the current resource manager
// once, and forwards each frame's time and drawing to the generator.
//
// Device loss: the layers live in the managed pool and the effect and the off-screen
// target belong to the resource manager, whose release and restore passes reach them; a
// frame drawn while the target is gone draws nothing through the effect.
#pragma once

#include <memory>
#include <vector>

#include "particles/core/particle_generator.h"
#include "render/buffer_quad_layers.h"
#include "render/loaded_resources.h"
#include "render/render_obj.h"

namespace zv {

class KL_ParticlesObj final : public KL_ABObj {
 public:
  // Takes the clone; prepares it at once (what it declared, its layers and its start
  // processes).
  explicit KL_ParticlesObj(std::unique_ptr<KL_ParticleGenerator> generator);

  void Render(KL_ABRender& renderer) override;
  bool NeedsBackground() const override { return active_ && generator_->NeedsBackground(); }
  void FrameMove(float time) override { generator_->Update(time, &layers_); }
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}
  bool HitTest(float x, float y) const override { return generator_->HitTest(x, y); }
  // Every quad's bounds, layer order then quad order.
  void AddCoveredRect(std::vector<CoveredRect>* list) const override;

  KL_ParticleGenerator& generator() const { return *generator_; }
  const BufferQuadLayers& layers() const { return layers_; }
  const LoadedResources& resources() const { return resources_; }

 private:
  KL_ParticleGenerator* generator_;  // the clone, owned by the KL_ABObj part
  BufferQuadLayers layers_;
  LoadedResources resources_;
};

// The family's maker (particle_runtime.h installs it).
MRV_RenderObj* MakeParticlesObj(std::unique_ptr<KL_ParticleGenerator> clone);

}  // namespace zv
