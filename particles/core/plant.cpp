/*
 * Writes one textured quad when the run-time object is prepared and then leaves its vertices
 * alone. KL_Plant's update moves only a clock, and its render passes that clock and three
 * magnitudes to the effect, so the motion comes from the effect and not from new corners.
 */
#include "particles/core/plant.h"

#include <utility>

namespace zv {

void MirrorU(Quad& q) {
  std::swap(q[0].u, q[2].u);
  std::swap(q[1].u, q[3].u);
}

// The partners are diagonal corners, which works when v is equal along each side: 0.99, 0.01,
// 0.99, 0.01 becomes 0.01, 0.99, 0.01, 0.99.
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
  // The time line is left out here because these vertices are not rewritten per frame; a fade has
  // to be applied at draw time.
  SetQuadColor(q, PackColor(colour1, 1.0f));
  layers->SetQuad(0, 0, q);
  layers->UnlockLayer(0);
}

KL_Plant::KL_Plant() {
  speed.Assign(0);
  speed.SetScale(0.02f, 0.0f);
}

void KL_Plant::Update(float t, QuadLayers*) { speed.Advance(t); }

void KL_Plant::Render(DrawTarget& target, const QuadLayers& layers) {
  if (!target.HasEffect() || target.TextureCount() == 0) return;
  // Timing mode 1 fades the plant with its time line.
  float colour[4] = {1, 1, 1, 1};
  if (timing.time_mode.Get() == 1) colour[3] = TimeLineValueOf(*this);
  target.SetTechnique("Main");
  target.SetTexture("Texture", TextureRef::Image(0));
  target.SetFloat("Time", speed.time);
  target.SetFloat("Frequency", frequency.Result());
  target.SetFloat("WMagnitude", width_magnitude.Result());
  target.SetFloat("BMagnitude", bend_magnitude.Result());
  target.SetFloatArray("color", colour, 4);
  target.DrawLayer(0, true, 0, layers.QuadCount(0));
}

}  // namespace zv
