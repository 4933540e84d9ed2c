/*
 * Computes world matrices down a tree of nodes and builds rotations and random directions. In a
 * matrix product the left factor applies first. Update passes each freshly computed world to the
 * children, so a change to a node needs an Update from that node or above it.
 */
#include "render/core/transform_node.h"

#include <cmath>

#include "document/crt_random.h"

namespace zv {

void KL_Frame::Update(const Matrix* parent) {
  if (controller_) {
    // The controller has to write world itself, as local is not copied on this path; the parent
    // still multiplies the result.
    controller_->Apply(*this);
  } else {
    world = local;
  }
  if (parent) world = world * *parent;
  for (KL_Frame* child : children_) child->Update(&world);
}

Matrix RotateAboutPoint(Vec3 point, float degrees, Vec3 axis) {
  return Matrix::Translation(-point.x, -point.y, -point.z) *
         Matrix::RotationAxis(axis, DegreesToRadians(degrees)) *
         Matrix::Translation(point.x, point.y, point.z);
}

namespace {
float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }
}  // namespace

Vec3 RandomDirectionZ(float length, float first, float second) {
  const float a = first + UnitRandom() * (second - first);
  return TransformCoord({length, 0, 0}, Matrix::RotationZ(DegreesToRadians(-a)));
}

Vec3 RandomDirectionCone(float length, float first, float second) {
  const float span = second - first;
  // Separate statements fix which draw turns about z and which about y.
  const float r1 = UnitRandom();
  const float r2 = UnitRandom();
  const Matrix aboutZ = Matrix::RotationZ(DegreesToRadians(-(first + r1 * span)));
  const Matrix aboutY =
      Matrix::RotationAxis({0, 1, 0}, DegreesToRadians(r2 * span - span / 2));
  return TransformCoord({length, 0, 0}, aboutZ * aboutY);
}

Matrix RotationBetween(Vec3 from, Vec3 to) {
  const Vec3 f = Normalize(from);
  const Vec3 t = Normalize(to);
  const Vec3 c = Cross(f, t);
  const float len = Length(c);
  // The negated test also returns the identity when len is NaN.
  if (!(len > 0.0f)) return Matrix{};
  // A length has no sign, so the sense of the turn comes from c.z.
  const float s = c.z < 0 ? -len : len;
  Matrix r;
  r.m[0][0] = r.m[1][1] = Dot(f, t);
  r.m[0][1] = -s;
  r.m[1][0] = s;
  return r;
}

}  // namespace zv
