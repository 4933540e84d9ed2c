/*
 * Drives three warps from one shared phase, which WarpPhase derives from the effect clock. Each
 * Render sends the common parameters, its own push or swirl values and the phase, then draws the
 * covered area. The classes here keep no per-frame state of their own, so they need no Advance
 * override.
 */
#include "effects/core/tarnvale_warps.h"

#include <cmath>

namespace zv {

float WarpPhase(float t) {
  // Floor also wraps negative times into the cycle: t = -pi / 2 gives p = -0.25 and a phase of
  // 0.75, where subtracting a truncated p would leave -0.25.
  const float p = t / 6.2831855f;
  return p - std::floor(p);
}

KL_TarnvaleLinear::KL_TarnvaleLinear() {
  speed.SetScale(0.1f, 0.0f);
  amount.SetScale(0.002f, 0.0f);
}

void KL_TarnvaleLinear::Push(float out[2]) const {
  const float a = amount.Result();
  out[0] = Direction().x * a;
  out[1] = Direction().y * a;
}

void KL_TarnvaleLinear::Render(DrawTarget& target) {
  SetCommonParams(target);
  float push[2];
  Push(push);
  target.SetFloatArray("Direction", push, 2);
  target.SetFloat("Shift", WarpPhase(Time()));
  DrawCovered(target);
}

KL_TarnvaleRadial::KL_TarnvaleRadial() { speed.SetScale(0.1f, 0.0f); }

void KL_TarnvaleRadial::Amplitude(float out[2]) const {
  const float a = amplitude.Result();
  out[0] = swap.Get() != 0 ? a : 0.0f;
  out[1] = swap.Get() != 0 ? 0.0f : a;
}

void KL_TarnvaleRadial::Render(DrawTarget& target) {
  SetCommonParams(target);
  float centre[2], push[2];
  CentreInView(centre);
  Amplitude(push);
  target.SetFloatArray("Center", centre, 2);
  target.SetFloatArray("Amplitude", push, 2);
  target.SetFloat("Shift", WarpPhase(Time()));
  DrawCovered(target);
}

void KL_TarnvaleRadial::ConvertOlder(ReadContext&, int32_t version) {
  if (version != 1) return;
  swap.Undo().PushHistory();
  // With 0 a version 1 record puts its amplitude in the second component.
  swap.Set(0);
}

KL_TarnvaleVortical::KL_TarnvaleVortical() { speed.SetScale(0.1f, 0.0f); }

Matrix KL_TarnvaleVortical::TiltTurn() const {
  return Matrix::RotationZ(static_cast<float>(tilt.Get()) * kPi / 180.0f);
}

Matrix KL_TarnvaleVortical::TiltTurnBack() const {
  // The cast has to come before the minus: the tilt is unsigned, and negating it first would wrap
  // 30 to 4294967266.
  return Matrix::RotationZ(-static_cast<float>(tilt.Get()) * kPi / 180.0f);
}

void KL_TarnvaleVortical::Render(DrawTarget& target) {
  SetCommonParams(target);
  float centre[2];
  CentreInView(centre);
  target.SetFloatArray("Center", centre, 2);
  target.SetMatrix("r_matrix2", TiltTurn());
  target.SetMatrix("r_matrix3", TiltTurnBack());
  target.SetFloat("ElipsDeform", ellipse.Result());
  target.SetFloat("Amplitude", SwirlAmplitude());
  target.SetFloat("Shift", WarpPhase(Time()));
  DrawCovered(target);
}

}  // namespace zv
