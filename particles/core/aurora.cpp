/*
 * Draws the sprayed points as a curtain shaped by three sine waves, each with its own clock,
 * wavelength and amount. Update advances the clocks and rebuilds layer 0 from the stored points,
 * and Render composites that layer. The layer itself comes from the air brush's preparation, which
 * must run first.
 */
#include "particles/core/aurora.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "particles/core/plane_math.h"

namespace zv {

KL_Aurora::KL_Aurora() {
  for (MediaSpeedParam* clock : {&stretch_speed, &glow_speed, &sway_speed}) {
    clock->Assign(0);
    clock->SetScale(0.03f, 0.0f);
  }
}

void KL_Aurora::Update(float t, QuadLayers* layers) {
  stretch_speed.Advance(t);
  glow_speed.Advance(t);
  sway_speed.Advance(t);
  FillAuroraQuads(layers);
}

void KL_Aurora::FillAuroraQuads(QuadLayers* layers) const {
  if (!layers) return;
  const auto n = static_cast<uint32_t>(points.size());
  layers->SetQuadCount(0, n);
  if (!layers->LockLayer(0)) return;
  const float theta = static_cast<float>(sway_direction.Get()) * kPi / 180.0f;
  const Vec3 d{std::cos(theta), std::sin(theta), 0};
  const float w1 = stretch_wavelength.Result(), w2 = glow_wavelength.Result(), w3 = sway_wavelength.Result();
  const float a1 = stretch_amount.Result(), a2 = glow_amount.Result(), a3 = sway_amount.Result();
  const float h = static_cast<float>(height.Get());
  const float brush = static_cast<float>(brush_size.Get());
  GeneratorParticle moved;  // the point as drawn this frame (its processes are not needed)
  for (uint32_t i = 0; i < n; ++i) {
    const GeneratorParticle& point = points[i];
    const float g = point.channels[kChLife];
    std::copy(std::begin(point.channels), std::end(point.channels), moved.channels);
    // Always offset from the stored position, so the sway swings around it and never accumulates
    // from frame to frame.
    moved.position = point.position + d * (std::sin(g / w3 + sway_speed.time) * a3);
    // With an amount of 0.5 the height swings between 0.5 h and 1.5 h; the brightness below works
    // the same way.
    const float hScale = (std::sin(g / w1 + stretch_speed.time) * a1 + 1.0f) * h;
    const float alphaScale = std::sin(g / w2 + glow_speed.time) * a2 + 1.0f;
    SetParticleQuadRotated(*layers, i, moved, brush, hScale, alphaScale, colour1);
  }
  layers->UnlockLayer(0);
}

void KL_Aurora::Render(DrawTarget& target, const QuadLayers& layers) {
  if (target.TextureCount() == 0) return;
  RenderLayersComposited(target, layers, 0);
}

}  // namespace zv
