#include "effects/core/water_fx.h"

#include <cmath>

#include "effects/core/brush_values.h"
#include "effects/core/move_waterfall.h"
#include "render/core/matrix.h"

namespace zv {
namespace {

// The smallest surface a stored value gives (1 x 0.0001): at 0, L = 2 / a − 1 is infinite.
constexpr float kSmallestSurface = 0.0001f;
// How near L may come to 1, where (√L + L) / (L − 1) has no finite value.
constexpr float kLeastDenominator = 0.001f;

}  // namespace

KL_WaterFX::KL_WaterFX() : color(ColourRef(255, 255, 255)) {
  effect_link = KL_HLSLEffectFile(kWaterEffectNumber, kCommonResourceModule);
  bump_image.Assign({kCommonResourceModule, kWaterBumpImageNumber});
  speed.SetScale(0.02f, 0.0f);
  speed.Assign(50);
  speed.Recompute();
  scale.Assign(30);
  scale.Recompute();
  UpdateDirection();
  angle_callback_.AppendTo(angle);
  TurnBumpTransform();
}

KL_WaterFX::KL_WaterFX(const KL_WaterFX& other)
    : StoredLevel(other), surface(other.surface), bump_turn(other.bump_turn), second_wave(other.second_wave),
      first_wave(other.first_wave), angle(other.angle), shadows(other.shadows), light_height(other.light_height),
      color(other.color), bump_image(other.bump_image), bump_index_(other.bump_index_),
      bump_loaded_(other.bump_loaded_) {
  for (int i = 0; i < 4; ++i) bump_transform_[i] = other.bump_transform_[i];
  UpdateDirection();
  angle_callback_.AppendTo(angle);
}

void KL_WaterFX::UpdateDirection() {
  const float radians = static_cast<float>(angle.Get()) * kPi / 180.0f;
  direction_ = {std::cos(radians), std::sin(radians), 0, 0};
}

void KL_WaterFX::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  TurnBumpTransform();
}

void KL_WaterFX::TurnBumpTransform() {
  const float turn = 4.5f * Time();
  const float c = std::cos(turn), n = std::sin(turn), b = bump_turn.Result();
  bump_transform_[0] = b * c;
  bump_transform_[1] = -b * n;
  bump_transform_[2] = b * n;
  bump_transform_[3] = b * c;
}

// The stored surface value 0 gives a = 0 and an infinite L: the smallest stored step stands
// in for it. Surfaces of 2 and more would take the root of a negative L, and a surface of
// exactly 1 makes L − 1 vanish: L is kept at 0 or above and L − 1 away from 0.
WaterSurface KL_WaterFX::Surface() const {
  const float a = surface.Result() > kSmallestSurface ? surface.Result() : kSmallestSurface;
  float L = 2.0f / a - 1.0f;
  if (L < 0) L = 0;
  float below = L - 1.0f;
  if (std::fabs(below) < kLeastDenominator) below = below < 0 ? -kLeastDenominator : kLeastDenominator;
  return {{a - 1.0f, -1.0f, a - 1.0f}, {1.0f, (std::sqrt(L) + L) / below, 1.0f}};
}

void KL_WaterFX::Directions(float first[2], float second[2]) const {
  const float k1 = -0.5f / first_wave.Result();
  const float k2 = -0.5f * second_wave.Result();
  first[0] = direction_.x * k1;
  first[1] = direction_.y * k1;
  second[0] = direction_.x * k2;
  second[1] = direction_.y * k2;
}

void KL_WaterFX::HalfVector(float out[3]) const {
  const Vec3 v = Normalize({1.0f, 2.0f, light_height.Result()});
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

void KL_WaterFX::DeclareResources(ResourceList& list) {
  KL_FX_Constructor::DeclareResources(list);
  bump_index_ = list.Image("BumpMap", bump_image);
}

void KL_WaterFX::TakeResourceFacts(const ResourceFacts& facts) { bump_loaded_ = facts.Image(bump_index_).frames > 0; }

void KL_WaterFX::Render(DrawTarget& target) {
  if (!bump_loaded_) return;
  target.BindImage("BumpMap");
  target.SetFloatArray("BampTrans", bump_transform_, 4);
  const WaterSurface s = Surface();
  target.SetFloatArray("P1", s.p1, 3);
  target.SetFloatArray("P2", s.p2, 3);
  target.SetFloat("Time", Time() * 2.0f);
  float d1[2], d2[2];
  Directions(d1, d2);
  target.SetFloatArray("Direction1", d1, 2);
  target.SetFloatArray("Direction2", d2, 2);
  target.SetFloat("Shadows", shadows.Result());
  float half[3];
  HalfVector(half);
  target.SetFloatArray("Vhalf", half, 3);
  float colour[3];
  ColourToFloats(color.Get(), colour);
  target.SetFloatArray("Color", colour, 3);
  RenderFull(target);
}

}  // namespace zv
