/*
 * Caps a frame's gap at 0.2 s before scaling: 0.5 s at speed 2 advances 0.4.
 */
#include "particles/core/origin_clock.h"

namespace zv {

float OriginClock::Advance(float t, float speed) {
  if (t < last) last = t;
  float elapsed = t - last;
  if (elapsed > 0.2f) elapsed = 0.2f;
  last = t;
  step = elapsed * speed;
  time += step;
  return step;
}

}  // namespace zv
