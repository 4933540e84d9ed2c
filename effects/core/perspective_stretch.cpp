/*
 * Computes the signed swing of two line effects and hands it to their shaders as amplitudes. The
 * perspective works out its tilt inside Render, while the stretch stores its amount in Advance, so
 * its Render draws the amount of the last Advance.
 */
#include "effects/core/perspective_stretch.h"

#include <algorithm>
#include <cmath>

namespace zv {

KL_PerspectiveFX::KL_PerspectiveFX() { speed.SetScale(0.02f, 0.0f); }

KL_PerspectiveFX::Tilt KL_PerspectiveFX::CurrentTilt() const {
  float a = forward_tilt.Result(), b = backward_tilt.Result();
  const int32_t m = motion_mode.Get();
  float w;
  if (m > 1) {
    w = Wave(m);
  } else if (m == 0) {
    b = 0;
    w = 1;
  } else {
    a = 0;
    w = -1;
  }
  // The swing is taken for tilts scaled to the larger one, and scaled back after.
  const float k = std::max(a, b);
  // Two zero tilts skip the division; phi is then 0 and so are both results.
  if (k > 0) {
    a /= k;
    b /= k;
  }
  // The blend maps w = 1 to a and w = -1 to -b; with a = 1 and b = 0.5, w = 0 gives 0.25, halfway
  // between.
  const float phi = TimeLineValue(*this) * ((a + b) * 0.5f * w + (a - b) * 0.5f);
  return {(std::fabs(std::cos(phi)) - 1.0f) * k, std::sin(phi) * depth.Result() * k * 10.0f};
}

void KL_PerspectiveFX::Render(DrawTarget& target) {
  SetLineParams(target);
  const Tilt tilt = CurrentTilt();
  target.SetFloat("amplitude", tilt.amplitude);
  target.SetFloat("p_amplitude", tilt.p_amplitude);
  DrawCovered(target);
}

void KL_PerspectiveFX::ConvertOlder(ReadContext&, int32_t version) {
  if (version != 1) return;
  // The copy comes before the clearing below, so selector 1 keeps the old tilt as the backward
  // one.
  backward_tilt.Set(forward_tilt.Get());
  motion_mode.Undo().PushHistory();
  motion_mode.Set(kWaveSine);
  if (selector_ == 0)
    backward_tilt.Set(0);
  else if (selector_ == 1)
    forward_tilt.Set(0);
}

KL_StretchFX::KL_StretchFX() { speed.SetScale(0.05f, 0.0f); }

void KL_StretchFX::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  const float a = outward.Result(), b = inward.Result();
  const int32_t m = motion_mode.Get();
  float e;
  if (m == 0)
    e = -b;
  else if (m <= 1)
    e = a;
  else
    e = SwingBetween(m, a, b);
  stretch_amount_ = e * TimeLineValue(*this);
}

void KL_StretchFX::Render(DrawTarget& target) {
  SetLineParams(target);
  target.SetFloat("amplitude", stretch_amount_);
  DrawCovered(target);
}

}  // namespace zv
