// The element clock of the origin generators (fireworks, smoke): its own step/time/last
// clock scaled by the origin speed, and the accumulator of elements due at progress x rate
// per second of it. Progress is the object's time line value: while it is 0 (the object
// hidden) nothing is due, so showing the object again brings no burst, and the fraction of
// an element left after each step carries to the next, so every stored rate is honoured
// whatever the frame rate.
#pragma once

#include <cstdint>

#include "render/core/geometry_indices.h"

namespace zv {

class OriginClock {
 public:
  // More than a layer of quads draws: a step worth more emits this many and drops the rest.
  static constexpr int32_t kMaxElementsPerStep = static_cast<int32_t>(kMaxQuadsPer16BitPart);

  // The clock step for local time t (time ran back: 0; at most 0.2 s; times speed).
  float Advance(float t, float speed);

  // Adds the elements due over `step` (progress() x rate per second, progress read once),
  // then calls emit() once per whole element due. Returns the number emitted.
  template <class Progress, class EmitElement>
  int32_t Emit(float step, float rate, Progress&& progress, EmitElement&& emit) {
    const float due = step * progress() * rate;
    if (due > 0) accumulator += due;  // never negative, never NaN
    int32_t count = kMaxElementsPerStep;
    if (accumulator < static_cast<float>(kMaxElementsPerStep)) {
      count = static_cast<int32_t>(accumulator);
      accumulator -= static_cast<float>(count);
    } else {
      accumulator = 0;
    }
    for (int32_t i = 0; i < count; ++i) emit();
    return count;
  }

  float step = 0, time = 0, last = 0;
  float accumulator = 0;  // elements due and not yet emitted: below 1 after every Emit
};

}  // namespace zv
