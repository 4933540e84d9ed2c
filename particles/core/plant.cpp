#include "particles/core/plant.h"

#include <utility>

namespace zv {

void MirrorU(Quad& q) {
  std::swap(q[0].u, q[2].u);
  std::swap(q[1].u, q[3].u);
}

void MirrorV(Quad& q) {
  std::swap(q[0].v, q[3].v);
  std::swap(q[1].v, q[2].v);
}

void KL_SingleRectGN::PrepareRuntime(QuadLayers* layers) {
  if (!layers) return;
  layers->SetLayerCount(1);
  layers->SetQuadCount(0, 1);
  FillRectQuad(layers);
}

void KL_SingleRectGN::FillRectQuad(QuadLayers* layers) const {
  if (!layers || !layers->LockLayer(0)) return;
  Quad q = QuadFromMediaQuad(rectangle);
  if (HorizontalFlip()) MirrorU(q);
  if (VerticalFlip()) MirrorV(q);
  SetQuadColor(q, PackColor(colour1, 1.0f));
  layers->SetQuad(0, 0, q);
  layers->UnlockLayer(0);
}

KL_Plant::KL_Plant() {
  speed.Assign(0);
  speed.SetScale(0.02f, 0.0f);
}

void KL_Plant::Update(float t, QuadLayers*) { speed.Advance(t); }

void KL_Plant::Render(GeneratorDrawTarget&, const QuadLayers&) {}

}  // namespace zv
