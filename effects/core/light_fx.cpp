/*
 * Computes one brightness multiplier from the effect clock, the time line and the stored
 * intensity, and draws the whole picture with it. LightBrightness depends on nothing but its
 * arguments, which lets another light class map its own mode numbers onto the same shapes.
 */
#include "effects/core/light_fx.h"

#include <cmath>

#include "effects/core/move_waterfall.h"
#include "render/core/noise.h"

namespace zv {

float LightBrightness(LightShape shape, float t) {
  // A full pulse takes 10 pi, about 31.4 units of effect time. At t = 0 the pulse is exactly 0.5,
  // so a blinking light starts dark.
  const float pulse = (std::sin(0.2f * t) + 1.0f) * 0.5f;
  switch (shape) {
    case LightShape::kPulse:
      return pulse;
    case LightShape::kBlink:
      return pulse > 0.5f ? 1.0f : 0.0f;
    case LightShape::kFlicker:
      return static_cast<float>((OctaveNoise1D(2, static_cast<double>(t) * 10.0, 75.0, 0.5) + 1.0) * 0.5);
    case LightShape::kSteady:
    default:
      return 1.0f;
  }
}

KL_LightFX::KL_LightFX() {
  effect_link = KL_HLSLEffectFile(kLightEffectNumber, kCommonResourceModule);
  speed.Assign(40);
  speed.Recompute();
}

LightShape KL_LightFX::Shape() const {
  const int32_t mode = brightness_mode.Get();
  if (mode == 1) return LightShape::kBlink;
  if (mode >= 2) return LightShape::kFlicker;
  return LightShape::kPulse;
}

float KL_LightFX::Multiplier() const {
  return TimeLineValue(*this) * intensity.Result() * LightBrightness(Shape(), Time());
}

void KL_LightFX::Render(DrawTarget& target) {
  target.SetFloat("multiplier", Multiplier());
  RenderFull(target);
}

}  // namespace zv
