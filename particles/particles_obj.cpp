/*
 * Turns a generator clone into a running render object: the constructor loads what it declares and
 * prepares its quads, and Render gives it a drawing target made for that one call.
 */
#include "particles/particles_obj.h"

#include "render/device_draw_target.h"
#include "render/engine_context.h"

namespace zv {
MRV_RenderObj* MakeParticlesObj(std::unique_ptr<KL_ParticleGenerator> clone) {
  return new KL_ParticlesObj(std::move(clone));
}

// The parameter has been moved from by the time generator_ is set, so the pointer comes from
// clone_.
KL_ParticlesObj::KL_ParticlesObj(std::unique_ptr<KL_ParticleGenerator> generator)
    : KL_ABObj(std::move(generator)), generator_(static_cast<KL_ParticleGenerator*>(clone_.get())) {
  ResourceList declared;
  generator_->DeclareResources(declared);
  resources_.Load(declared, Engine().resourceManager);
  // Quad sizes can depend on the loaded facts, so these go in before PrepareRuntime.
  generator_->TakeResourceFacts(resources_.Facts());
  generator_->PrepareRuntime(&layers_);
}

void KL_ParticlesObj::Render(KL_ABRender& renderer) {
  DeviceDrawTarget target(renderer, resources_, {nullptr, &layers_});
  generator_->Render(target, layers_);
}

void KL_ParticlesObj::AddCoveredRect(std::vector<CoveredRect>* list) const {
  layers_.AppendRects(list);
}

}  // namespace zv
