// What a generator knows of its texture sets without a device: each set's pixel size and
// frame delays, handed over by the run-time object once it has them, and the frame clock
// each generator keeps over a set of its own (two objects sharing a picture do not step
// each other's frames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/core/frame_timer.h"

namespace zv {

struct TextureSetInfo {
  uint32_t width = 0, height = 0;  // pixels of the first frame
  size_t frames = 0;               // textures that decoded; 0: the set is missing
  std::vector<float> delays;       // seconds per frame; empty for a still picture
};

// Steps the clock over the set at time t (forward, or backward when asked).
inline void AdvanceFrames(FrameClock& clock, const TextureSetInfo& set, float t, bool backward = false) {
  AdvanceFrameClock(clock, set.delays, set.frames, t, backward);
}

}  // namespace zv
