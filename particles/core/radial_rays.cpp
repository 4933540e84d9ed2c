/*
 * Rebuilds a fan of ray quads on every update. The turning clock gives the angle of the first ray,
 * and each further ray is the previous direction turned by one more step. The angle must be set
 * before the fan is filled, and Render then only picks the picture and draws the finished layer.
 */
#include "particles/core/radial_rays.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"
#include "particles/core/plane_math.h"

namespace zv {

KL_RadialRays::KL_RadialRays() {
  turn_speed.Assign(0);
  turn_speed.SetScale(0.02f, 0.0f);
}

void KL_RadialRays::PrepareRuntime(QuadLayers* layers) {
  if (layers) layers->SetLayerCount(1);
  FillRayQuads(layers);
}

void KL_RadialRays::Update(float t, QuadLayers* layers) {
  turn_speed.Advance(t);
  const float time = turn_speed.time;
  switch (turn_mode.Get()) {
    case 1: angle_ = -time; break;
    // The clock serves as the sine's phase, so an amplitude of 0.5 swings the fan between -0.5 and
    // 0.5 radians.
    case 2: angle_ = std::sin(time) * swing_amplitude.Result(); break;
    default: angle_ = time; break;
  }
  FillRayQuads(layers);
}

void KL_RadialRays::FillRayQuads(QuadLayers* layers) const {
  if (!layers) return;
  const uint32_t n = std::min(ray_count.Get(), kMaxRays);
  layers->SetQuadCount(0, n);
  // The quad count is already zero here, so old rays vanish, and the division by n below is never
  // reached with zero.
  if (n == 0 || !layers->LockLayer(0)) return;
  const bool randomised = random.Get() != 0;
  CrtRandom pattern(seed.Get());
  auto uniform = [&] { return static_cast<float>(pattern.Next()) / 32767.0f; };

  const float g0 = growth_minimum.Result();
  // Maps the time line's 0 to 1 onto g0 to 1: with g0 = 0.5 and a value of 0.5, g is 0.75. Timing
  // mode 0 scales the rays' size by it, mode 1 their alpha (200 becomes 150), and other modes
  // ignore it.
  const float g = g0 + TimeLineValueOf(*this) * (1.0f - g0);
  float length = static_cast<float>(ray_length.Get());
  float width = static_cast<float>(ray_width.Get());
  uint8_t alpha = colour1.Alpha();
  if (timing.time_mode.Get() == 0) {
    length *= g;
    width *= g;
  } else if (timing.time_mode.Get() == 1) {
    alpha = static_cast<uint8_t>(TruncateToInt32(static_cast<float>(alpha) * g) & 0xFF);
  }
  const uint32_t colour = PackColor(colour1.color.Get(), alpha, 1.0f);
  const float m = random_minimum.Result();
  const float phi = 2.0f * kPi / static_cast<float>(n);
  float turn = phi;
  Vec3 d = TurnedAboutZ({length, 0, 0}, angle_);
  const Vec3 at = position.Get();
  for (uint32_t i = 0; i < n; ++i) {
    // Each random ray takes two numbers, length first and then spacing; changing that order or
    // number changes the fan a stored seed gives.
    const float b = randomised ? m + uniform() * (1.0f - m) : 1.0f;
    Quad q = MakeSegmentQuad(at, d * b, b * length, b * width, b * width);
    q[0].u = 0.01f, q[0].v = 0.99f;
    q[1].u = 0.01f, q[1].v = 0.01f;
    q[2].u = 0.99f, q[2].v = 0.99f;
    q[3].u = 0.99f, q[3].v = 0.01f;
    SetQuadColor(q, colour);
    // The step lies between m and 2 - m times the even step and averages to it: four rays with m =
    // 0.5 turn by 45 to 135 degrees, and m = 1 gives the even fan.
    if (randomised) turn = m * phi + uniform() * ((2.0f - m) * phi - m * phi);
    d = TurnedAboutZ(d, turn);
    layers->SetQuad(0, i, q);
  }
  layers->UnlockLayer(0);
}

void KL_RadialRays::Render(DrawTarget& target, const QuadLayers& layers) {
  const int32_t index = texture_index.Get();
  if (index < 0 || static_cast<size_t>(index) >= target.TextureCount()) return;
  RenderSingleLayer(target, layers, TextureRef::Image(static_cast<size_t>(index)));
}

}  // namespace zv
