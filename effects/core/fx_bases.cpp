/*
 * Shared geometry for effects with a direction, a centre or a pair of crossing lines. A placement
 * reaches OnPlaced, which centres a fresh effect once and, for line effects, rebuilds the line
 * equations; rendering then reads the results as fractions of the view. Directions are refreshed
 * on construction and through a callback on the angle.
 */
#include "effects/core/fx_bases.h"

#include <cmath>

#include "document/engine_hooks.h"

namespace zv {
namespace {

Vec3 PictureCentre() {
  // Without the hook the result is the origin, which PlaceCentre takes to mean that there is no
  // picture yet.
  float w = 0, h = 0;
  if (auto size = EngineHooks().picture_view_size) size(&w, &h);
  return {w * 0.5f, h * 0.5f, 0};
}

void Normalise2(float v[2]) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  // A zero vector is left as it is, which avoids a division by zero.
  if (length > 0) {
    v[0] /= length;
    v[1] /= length;
  }
}

// A·u + B·v + C = 0 through (a0, b0) and (a1, b1), (A, B) of unit length.
void LineThrough(float a0, float b0, float a1, float b1, float out[3]) {
  // Coinciding points give k = 0 and an all-zero line. The points (0, 0.5) and (1, 0.5) give (0,
  // 1, -0.5), that is v = 0.5.
  const float length = std::sqrt((a1 - a0) * (a1 - a0) + (b0 - b1) * (b0 - b1));
  const float k = length > 0 ? 1.0f / length : 0.0f;
  out[0] = (b0 - b1) * k;
  out[1] = (a1 - a0) * k;
  out[2] = (b1 * a0 - a1 * b0) * k;
}

}  // namespace

// Rotation about z by (360 - angle) degrees, the difference taken as a signed integer so
// that angles above 360 wrap.
Vec4 DirectionOfAngle(uint32_t degrees) {
  // An angle of 90 turns by 270 degrees and gives about (0, -1); 450 turns by -90 and gives the
  // same.
  const int64_t turn = 360 - static_cast<int64_t>(degrees);
  const float radians = static_cast<float>(turn) * kPi / 180.0f;
  return {std::cos(radians), std::sin(radians), 0, 0};
}

KL_DirectionBased::KL_DirectionBased() {
  UpdateDirection();
  angle_callback_.AppendTo(angle);
}

KL_DirectionBased::KL_DirectionBased(const KL_DirectionBased& other)
    : StoredLevel(other), amount(other.amount), angle(other.angle) {
  // The copy needs its own registration: its callback has to hang on its own angle, or later
  // changes of that angle would not update its direction.
  UpdateDirection();
  angle_callback_.AppendTo(angle);
}

KL_CentralBased::KL_CentralBased() : centre(PictureCentre()) {}

void KL_CentralBased::PlaceCentre() {
  const Vec3 c = PictureCentre();
  // Doubling the centre gives back the full width and height.
  PlaceCentre(c.x * 2, c.y * 2);
}

void KL_CentralBased::PlaceCentre(float w, float h) {
  // Without a picture there is no centre to take: the flag stays clear for a later view.
  if (placed || w <= 0 || h <= 0) return;
  // Happens once per effect: with placed set, later views leave the centre alone, including one
  // the user has moved.
  centre.Assign({w * 0.5f, h * 0.5f, 0});
  placed = 1;
  centre.NotifyControls(nullptr);
}

void KL_CentralBased::OnPlaced() { PlaceCentre(Placement().picture_width, Placement().picture_height); }

void KL_CentralBased::CentreInView(float out[2]) const {
  const float w = Placement().view_width, h = Placement().view_height;
  const Vec3 c = centre.Get();
  out[0] = w > 0 ? c.x / w : 0.0f;
  out[1] = h > 0 ? c.y / h : 0.0f;
}

void KL_LineBased::UpdateLines(float w, float h) {
  if (w <= 0 || h <= 0) return;
  const Vec3 c = centre.Get();
  const Vec4 x = line_angle.AxisX();
  const Vec4 y = line_angle.AxisY();
  // Each line runs through the centre and a point one unit along an axis. The y parts are
  // subtracted because picture y grows downwards.
  const float a0 = c.x / w, b0 = c.y / h;
  const float a1 = (c.x + x.x) / w, b1 = (c.y - x.y) / h;
  const float a2 = (c.x + y.x) / w, b2 = (c.y - y.y) / h;
  LineThrough(a0, b0, a1, b1, ln_);
  LineThrough(a0, b0, a2, b2, lt_);
}

void KL_LineBased::OnPlaced() {
  // The base goes first, since it may still move the centre that the lines pass through.
  KL_CentralBased::OnPlaced();
  UpdateLines(Placement().view_width, Placement().view_height);
}

void KL_LineBased::SetLineParams(DrawTarget& target) const {
  SetCommonParams(target);
  const LineParams p = Params(Placement().view_width, Placement().view_height);
  target.SetFloatArray("Center", p.center, 2);
  target.SetFloatArray("Ln", p.ln, 3);
  target.SetFloatArray("Lt", p.lt, 3);
  target.SetFloatArray("t", p.t, 2);
  target.SetFloatArray("n", p.n, 2);
}

LineParams KL_LineBased::Params(float w, float h) const {
  LineParams p{};
  if (w <= 0 || h <= 0) return p;
  const Vec3 c = centre.Get();
  const Vec4 x = line_angle.AxisX();
  const Vec4 y = line_angle.AxisY();
  p.center[0] = c.x / w;
  p.center[1] = c.y / h;
  for (int i = 0; i < 3; ++i) {
    // The lines are those of the last UpdateLines, so w and h should be the sizes it was given.
    p.ln[i] = ln_[i];
    p.lt[i] = lt_[i];
  }
  p.t[0] = y.x / w;
  p.t[1] = -y.y / h;
  // Normalised after the division, because unequal sides change the slope: a diagonal in an 800 x
  // 400 view has parts of about 0.45 and 0.89 in size, not 0.71 each.
  Normalise2(p.t);
  p.n[0] = x.x / w;
  p.n[1] = -x.y / h;
  Normalise2(p.n);
  return p;
}

}  // namespace zv
