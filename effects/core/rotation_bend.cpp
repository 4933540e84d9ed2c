/*
 * Feeds two effects that move the scene about a centre. Advance stores an angle taken from the
 * clock or the motion mode, and Render combines it with the centre and the remaining settings, so
 * a draw shows the angle of the last Advance.
 */
#include "effects/core/rotation_bend.h"

#include "render/core/matrix.h"

namespace zv {

KL_RotationFX::KL_RotationFX() {
  speed.SetScale(0.005f, 0.0f);
  // The turn runs at the speed of the time line's value rather than fading with it.
  timing.time_mode.Assign(2);
}

void KL_RotationFX::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  angle_ = reverse.Get() != 0 ? -Time() : Time();
}

float KL_RotationFX::EllipseRatio() const {
  const float e = ellipse.Result();
  return e > 0 ? e : 1.0f;
}

void KL_RotationFX::CoordTransform(float out[4]) const {
  const float e = EllipseRatio();
  Matrix r = Matrix::RotationZ(angle_);
  // Multiplying one sine term and dividing the other leaves their product, and so the determinant
  // of 1, unchanged: the squeeze keeps areas. With e = 0.5 the terms become half and twice their
  // size.
  r.m[0][1] *= e;
  r.m[1][0] /= e;
  const float tilt_radians = static_cast<float>(tilt.Get()) * kPi / 180.0f;
  // The outer turns cancel at e = 1, where all three are plain rotations, so the tilt shows only
  // on a real ellipse.
  const Matrix m = Matrix::RotationZ(-tilt_radians) * r * Matrix::RotationZ(tilt_radians);
  out[0] = m.m[0][0];
  out[1] = m.m[0][1];
  out[2] = m.m[1][0];
  out[3] = m.m[1][1];
}

void KL_RotationFX::Offset(float out[2]) const {
  CentreInView(out);
  out[0] = -out[0];
  out[1] = -out[1];
}

void KL_RotationFX::MixColor(float out[4]) const {
  out[0] = out[1] = out[2] = 1.0f;
  out[3] = timing.time_mode.Get() == 1 ? TimeLineValue(*this) : 1.0f;
}

void KL_RotationFX::Render(DrawTarget& target) {
  float transform[4], offset[2], mix[4];
  CoordTransform(transform);
  Offset(offset);
  MixColor(mix);
  target.SetFloatArray("coord_transf", transform, 4);
  target.SetFloatArray("offset", offset, 2);
  target.SetFloatArray("mix_color", mix, 4);
  RenderFull(target);
}

KL_BendFX::KL_BendFX() { speed.SetScale(0.02f, 0.0f); }

void KL_BendFX::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  const float a = forward.Result(), b = backward.Result();
  const int32_t m = motion_mode.Get();
  if (m == 0)
    bend_angle_ = -a;
  else if (m <= 1)
    bend_angle_ = a;
  else
    bend_angle_ = SwingBetween(m, a, b);
}

void KL_BendFX::Render(DrawTarget& target) {
  SetCommonParams(target);
  float centre[2];
  CentreInView(centre);
  target.SetFloatArray("Center", centre, 2);
  // The time line's value is applied here rather than in Advance, so BendAngle() stays unfaded.
  target.SetFloat("Angle", TimeLineValue(*this) * bend_angle_);
  target.SetFloat("Bend", bend.Result());
  DrawCovered(target);
}

void KL_BendFX::ConvertOlder(ReadContext&, int32_t version) {
  // Later records already use the current mode numbers; shifting them again would change their
  // motion.
  if (version != 1) return;
  motion_mode.Undo().PushHistory();
  motion_mode.Set(ModeMovedUp(motion_mode.Get(), 3));
}

}  // namespace zv
