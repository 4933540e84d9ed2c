// The element clock of the origin generators (fireworks, smoke): its own step/time/last
// clock scaled by the origin speed, and the accumulator that emits one element per
// 1 / (progress x rate) seconds of it. Progress is the object's time line value, asked
// again before every element; with progress or rate 0 nothing is emitted and the
// accumulator keeps growing meanwhile.
#pragma once

#include <cstdint>

namespace zv {

class OriginClock {
 public:
  // The clock step for local time t (time ran back: 0; at most 0.2 s; times speed).
  float Advance(float t, float speed);

  // Adds `step` to the accumulator, then calls emit() once per whole interval due;
  // `progress()` is read before each. Returns the number emitted.
  template <class Progress, class EmitElement>
  int32_t Emit(float step, float rate, Progress&& progress, EmitElement&& emit) {
    accumulator += step;
    int32_t count = 0;
    for (;;) {
      const float per = progress() * rate;
      if (!(per > 0) || !(accumulator > 1.0f / per)) break;
      accumulator -= 1.0f / per;
      emit();
      ++count;
    }
    return count;
  }

  float step = 0, time = 0, last = 0;
  float accumulator = 0;
};

}  // namespace zv
