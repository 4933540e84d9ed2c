/*
 * Turns the effect's parameters into shader values and draws the whole picture with them. Both
 * constructors compute the two vectors once and then hook their callbacks to the angle and normal
 * parameters. Render therefore only reads the cached vectors.
 */
#include "effects/core/waves_fx.h"

#include <cmath>

#include "effects/core/fx_bases.h"
#include "effects/core/move_waterfall.h"

namespace zv {

KL_WavesFX::KL_WavesFX() {
  effect_link = KL_HLSLEffectFile(kWavesEffectNumber, kCommonResourceModule);
  speed.Assign(25);
  speed.Recompute();
  UpdateVectors();
  angle_callback_.AppendTo(angle);
  normal_callback_.AppendTo(reverse_normal);
}

KL_WavesFX::KL_WavesFX(const KL_WavesFX& other)
    : StoredLevel(other), amplitude(other.amplitude), frequency(other.frequency), angle(other.angle),
      reverse_normal(other.reverse_normal) {
  // The vectors and callbacks are not in the initializer list, so a copy makes its own.
  UpdateVectors();
  angle_callback_.AppendTo(angle);
  normal_callback_.AppendTo(reverse_normal);
}

// Both vectors turned by (360 − angle) degrees: the direction from (1, 0), the normal from
// (0, 1) or, reversed, from (−1, 0).
void KL_WavesFX::UpdateVectors() {
  direction_ = DirectionOfAngle(angle.Get());
  const float c = direction_.x, s = direction_.y;  // cos θ, sin θ of the turn
  // The reversed normal is the negated direction: angle 90 gives direction (0, −1) and normal (1,
  // 0), or (0, 1) reversed.
  if (reverse_normal.Get() == 0)
    normal_ = {-s, c, 0, 0};
  else
    normal_ = {-c, -s, 0, 0};
}

void KL_WavesFX::Render(DrawTarget& target) {
  const float direction[2] = {-direction_.x, -direction_.y};
  target.SetFloatArray("direction", direction, 2);
  const float normal[2] = {normal_.x, normal_.y};
  target.SetFloatArray("direction_n", normal, 2);
  target.SetFloat("frequency", 1.0f / frequency.Result());
  target.SetFloat("amplitude", TimeLineValue(*this) * amplitude.Result());
  target.SetFloat("time", Time() * 0.08f);
  RenderFull(target);
}

}  // namespace zv
