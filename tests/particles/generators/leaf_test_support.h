// Shared set-up of the generator leaves' behaviour tests.
#pragma once

#include <cmath>

#include "document/abobj_constructor.h"
#include "document/timeline.h"
#include "render/core/quad_layers.h"

namespace zv::test {

// The object's own time line, at a value and a state of the test's choosing.
inline MRV_Timing& TimeLineAt(KL_ABObj_Constructor& object, float value, int32_t state = kShown) {
  MRV_Timing* line = object.timing.TimeLine();
  line->value = value;
  line->state = state;
  return *line;
}

// The centre of a quad.
inline Vec3 Centre(const Quad& q) {
  Vec3 c;
  for (const QuadVertex& v : q) c = c + Vec3{v.x, v.y, v.z} * 0.25f;
  return c;
}

inline float Distance(const QuadVertex& a, const QuadVertex& b) {
  return (Vec3{a.x, a.y, a.z} - Vec3{b.x, b.y, b.z}).Length();
}

inline uint8_t AlphaOf(const Quad& q) { return static_cast<uint8_t>(q[0].color >> 24); }

}  // namespace zv::test
