/*
 * Adapts RandomDirectionCone, called with fixed angles 0 and 360, to a three-float array.
 */
#include "particles/core/engine_random.h"

#include "render/core/transform_node.h"

namespace zv {

void RandomConeDirection(float length, float out[3]) {
  const Vec3 v = RandomDirectionCone(length, 0.0f, 360.0f);
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

}  // namespace zv
