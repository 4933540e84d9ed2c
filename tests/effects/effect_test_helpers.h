// What the effect formula tests share: a time line held at a value, the effect clock run to
// a time in steps the clock accepts, and an object placed in a view.
#pragma once

#include <algorithm>

#include "document/timeline.h"
#include "effects/core/fx_constructor.h"

namespace zv::test {

// The description's time line answers `value` from now on.
inline void HoldTimeLineAt(KL_FX_Constructor& fx, float value) {
  auto* line = new MRV_ContinuesTimeLine();
  line->value = value;
  fx.timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
}

// Runs the effect clock at speed 1 until its time is `time` (steps of at most 0.2 s).
inline void RunClockTo(KL_FX_Constructor& fx, float time) {
  fx.speed.SetScale(1.0f, 0.0f);
  fx.speed.Assign(1);
  fx.speed.Recompute();
  float t = fx.Last();
  while (fx.Time() < time - 1e-6f) {
    t += std::min(0.2f, time - fx.Time());
    fx.Advance(t);
  }
  fx.Advance(t);  // a last call with no step, so that values follow the time reached
}

// A view holding a picture of w x h, published at the same size.
inline void PlaceIn(KL_FX_Constructor& fx, float w, float h) { fx.PlaceOnView(FxPlacement{w, h, w, h}); }

}  // namespace zv::test
