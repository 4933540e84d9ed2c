// The sizes and pass sequence of the Gaussian blur surface, apart from the device.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

struct BlurSize {
  uint32_t width = 0, height = 0;
};

// Targets reduced by the quality percentage (at most 80 %), never below 1 x 1.
BlurSize BlurTargetSize(uint32_t baseWidth, uint32_t baseHeight, uint32_t quality);

enum class BlurTarget { kA, kB };

struct BlurPass {
  BlurTarget destination;
  BlurTarget source;
  const char* technique;
};

inline uint32_t BlurPassCount(uint32_t extra) { return 2 + 2 * extra; }
// Pass i of the sequence, without building it (the blur runs every frame).
BlurPass BlurPassAt(uint32_t i);

// B <- A vertical-first, A <- B horizontal, then `extra` times B <- A vertical, A <- B
// horizontal: the result always ends in A.
std::vector<BlurPass> BlurPasses(uint32_t extra);

}  // namespace zv
