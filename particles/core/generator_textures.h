// The frame clock a generator keeps over one of its animated images: its own, so that two
// objects showing the same picture do not step each other's frames. The frames and their
// delays are the run-time object's facts of what it loaded (ImageFacts).
#pragma once

#include "render/core/declared_resources.h"
#include "render/core/frame_timer.h"

namespace zv {

// Steps the clock over the image at time t (forward, or backward when asked).
inline void AdvanceFrames(FrameClock& clock, const ImageFacts& image, float t, bool backward = false) {
  AdvanceFrameClock(clock, image.delays, image.frames, t, backward);
}

}  // namespace zv
