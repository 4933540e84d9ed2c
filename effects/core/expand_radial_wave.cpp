/*
 * Computes the shader values of two whole-picture effects that work around a centre point. The
 * expand effect settles its zoom in Advance and Render merely splits it into two amplitudes, so
 * Render shows the state of the last Advance. The radial wave keeps no such state and derives
 * everything while rendering.
 */
#include "effects/core/expand_radial_wave.h"

#include <cmath>

namespace zv {

KL_ExpandFX::KL_ExpandFX() {
  effect_link = KL_HLSLEffectFile(kExpandFXEffectNumber, kCommonResourceModule);
  speed.SetScale(0.02f, 0.0f);
  speed.Assign(50);
  speed.Recompute();
}

void KL_ExpandFX::Advance(float t) {
  // The base moves the clock first, so the values below belong to the new time.
  KL_FX_Constructor::Advance(t);
  const float a = outward.Result(), b = inward.Result();
  const int32_t m = motion_mode.Get();
  float e;
  if (m == 0)
    e = a;
  else if (m <= 1)
    e = -b;
  else
    e = SwingBetween(m, a, b);
  // The default outward value of 50 gives 0.25; halfway up the time line the expansion is 0.125.
  expansion_ = e * TimeLineValue(*this);
}

void KL_ExpandFX::Amplitude(float out[2]) const {
  out[0] = expansion_ > 0 ? expansion_ : 0.0f;
  out[1] = expansion_ > 0 ? 0.0f : std::fabs(expansion_);
}

void KL_ExpandFX::Render(DrawTarget& target) {
  SetCommonParams(target);
  float centre[2], amplitude[2];
  CentreInView(centre);
  Amplitude(amplitude);
  target.SetFloatArray("Center", centre, 2);
  target.SetFloatArray("amplitude", amplitude, 2);
  RenderFull(target);
}

void KL_ExpandFX::ConvertOlder(ReadContext&, int32_t version) {
  // Moving up by 2 makes room for the constant modes 0 and 1, so an old 0 becomes 2. Other
  // versions keep their mode.
  if (version != 1) return;
  motion_mode.Undo().PushHistory();
  motion_mode.Set(ModeMovedUp(motion_mode.Get(), 2));
}

KL_RadialWaveFX::KL_RadialWaveFX() {
  effect_link = KL_HLSLEffectFile(kRadialWaveFXEffectNumber, kCommonResourceModule);
  speed.Assign(50);
  speed.Recompute();
}

void KL_RadialWaveFX::BackgroundScale(float w, float h, float out[2]) const {
  out[0] = 1.0f;
  // The stretch is at least 25 and a picture has a width: no division by zero.
  out[1] = w > 0 ? h * (75.0f / stretch.Result()) / w : 0.0f;
}

// Divides by the published picture size, whereas CentreInView divides by the size of the view.
void KL_RadialWaveFX::Centre(float out[2]) const {
  const float pw = Placement().picture_width, ph = Placement().picture_height;
  const Vec3 c = centre.Get();
  out[0] = pw > 0 ? c.x / pw : 0.0f;
  out[1] = ph > 0 ? c.y / ph : 0.0f;
}

void KL_RadialWaveFX::Render(DrawTarget& target) {
  float scale[2], centre[2];
  BackgroundScale(target.PictureWidth(), target.PictureHeight(), scale);
  Centre(centre);
  target.SetFloatArray("bg_scale_factor", scale, 2);
  target.SetFloatArray("center", centre, 2);
  // The scaled value is at least 0.001, so the quotient is finite and at most 1000.
  target.SetFloat("frequency", 1.0f / frequency.Result());
  target.SetFloat("amplitude", TimeLineValue(*this) * amplitude.Result());
  target.SetFloat("time", WaveTime());
  RenderFull(target);
}

}  // namespace zv
