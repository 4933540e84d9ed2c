// Small vector helpers of the generators that work in the picture plane: turning about z
// as the platform's row-vector rotation does, and unit vectors that stay finite.
#pragma once

#include <cmath>

#include "document/values.h"
#include "render/core/matrix.h"  // kPi

namespace zv {

// v turned about z by `radians` (x' = x cos - y sin, y' = x sin + y cos; z kept).
inline Vec3 TurnedAboutZ(Vec3 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The unit vector along v; the zero vector for a vector of no length.
inline Vec3 UnitOr0(Vec3 v) {
  const float length = v.Length();
  return length > 0 ? v * (1.0f / length) : Vec3{};
}


}  // namespace zv
