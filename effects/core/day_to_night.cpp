/*
 * Sends the shader two colours, a desaturation and a fade, then draws the covered area. Of these
 * values, the fade is the one taken from the time line.
 */
#include "effects/core/day_to_night.h"

#include <cmath>

namespace zv {

void KL_DayToNight::MultiplyColor(float out[4]) const {
  const uint32_t c = multiply_color.Get();
  // Red is the low byte: 0x000080FF gives about (1, 0.5, 0, 1).
  out[0] = static_cast<float>(c & 0xFFu) / 255.0f;
  out[1] = static_cast<float>((c >> 8) & 0xFFu) / 255.0f;
  out[2] = static_cast<float>((c >> 16) & 0xFFu) / 255.0f;
  out[3] = 1.0f;
}

// The factor is pi / 2, so v = 0.5 already gives about 0.71 and the curve flattens towards 1.
float KL_DayToNight::Fade() const { return std::sin(TimeLineValue(*this) * 1.5707964f); }

void KL_DayToNight::Render(DrawTarget& target) {
  SetCommonParams(target);
  float multiply[4];
  MultiplyColor(multiply);
  const SmartColorHSB& soft = soft_light_color;
  const float soft_light[4] = {soft.red, soft.green, soft.blue, soft.alpha};
  target.SetFloatArray("mul_color", multiply, 4);
  target.SetFloatArray("soft_light_color", soft_light, 4);
  target.SetFloat("Fade", Fade());
  target.SetFloat("Disaturate", desaturation.Result());
  DrawCovered(target);
}

}  // namespace zv
