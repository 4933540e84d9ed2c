#include "particles/core/smoke.h"

#include "document/crt_random.h"
#include "particles/core/plane_math.h"

namespace zv {
namespace {

float Uniform() { return static_cast<float>(CrtRand()) / 32767.0f; }

}  // namespace

void KL_Smoke::CreateElement(OriginElement& puff) {
  KL_ParticleOriginGenerator::CreateElement(puff);
  const float l0 = element_life.Result();
  puff.acceleration.x = drift.Result();
  puff.size = 0.5f;
  puff.alpha = 0;
  puff.AddStep(ElementStep::kKinetic);
  // A puff of no life grows not at all (it ends at its first step anyway).
  puff.AddStep(ElementStep::kGrow, l0 > 0 ? 1.0f / l0 : 0.0f);
  puff.AddStep(ElementStep::kFadeIn, 5.0f * TimeLineValueOf(*this), 0.8f * l0);
  puff.AddStep(ElementStep::kFadeOut, 1.0f, l0);
  puff.AddStep(ElementStep::kTurn, Uniform() * 100.0f - 50.0f);
  const float turn = Uniform() * 360.0f * kPi / 180.0f;
  puff.axis_x = TurnedAboutZ({1, 0, 0}, turn);
  puff.axis_y = TurnedAboutZ({0, 1, 0}, turn);
}

void KL_Smoke::PrepareRuntime(QuadLayers* layers) {
  if (layers) layers->SetLayerCount(1);
  for (int i = 0; i < 100; ++i) EmitElements(0.04f);
}

void KL_Smoke::Update(float t, QuadLayers* layers) {
  EmitElements(StepOriginClock(t));
  FillPuffQuads(layers);
}

void KL_Smoke::FillPuffQuads(QuadLayers* layers) const {
  if (!layers) return;
  const auto n = static_cast<uint32_t>(elements.size());
  layers->SetQuadCount(0, n);
  if (n == 0 || !layers->LockLayer(0)) return;
  const float size = static_cast<float>(element_size.Get());
  for (uint32_t i = 0; i < n; ++i) {
    const OriginElement& puff = elements[i];
    Quad q = MakeAxisQuad(puff.position, puff.axis_x, puff.axis_y, size * puff.size);
    SetQuadColor(q, PackColor(colour1, puff.alpha));
    layers->SetQuad(0, i, q);
  }
  layers->UnlockLayer(0);
}

void KL_Smoke::Render(DrawTarget& target, const QuadLayers& layers) {
  if (target.TextureCount() == 0) return;
  // Straight onto the scene: through the effect with whatever technique it has current,
  // or with the fixed-function stage without one.
  target.SetStageTexture(TextureRef::Image(0));
  target.DrawLayer(0, target.HasEffect(), 0, layers.QuadCount(0));
}

}  // namespace zv
