/*
 * Works out the size of the blur targets and what each pass reads and writes.
 */
#include "render/core/blur_plan.h"

#include <algorithm>

namespace zv {

BlurSize BlurTargetSize(uint32_t baseWidth, uint32_t baseHeight, uint32_t quality) {
  // Quality 30 keeps 70 percent, so 1001 x 500 becomes 700 x 350; quality 95 counts as 80 and
  // keeps 20 percent.
  const uint64_t keep = 100 - std::min<uint32_t>(quality, 80);
  return {std::max<uint32_t>(1, uint32_t(uint64_t(baseWidth) * keep / 100)),
          std::max<uint32_t>(1, uint32_t(uint64_t(baseHeight) * keep / 100))};
}

BlurPass BlurPassAt(uint32_t i) {
  if (i % 2 == 1) return {BlurTarget::kA, BlurTarget::kB, "GaussianBlurH"};
  return {BlurTarget::kB, BlurTarget::kA, i == 0 ? "GaussianBlurVFirst" : "GaussianBlurV"};
}

std::vector<BlurPass> BlurPasses(uint32_t extra) {
  std::vector<BlurPass> passes;
  passes.reserve(BlurPassCount(extra));
  for (uint32_t i = 0; i < BlurPassCount(extra); ++i) passes.push_back(BlurPassAt(i));
  return passes;
}

}  // namespace zv
