#include "render/core/blur_plan.h"

#include <algorithm>

namespace zv {

BlurSize BlurTargetSize(uint32_t baseWidth, uint32_t baseHeight, uint32_t quality) {
  const uint64_t keep = 100 - std::min<uint32_t>(quality, 80);
  return {std::max<uint32_t>(1, uint32_t(uint64_t(baseWidth) * keep / 100)),
          std::max<uint32_t>(1, uint32_t(uint64_t(baseHeight) * keep / 100))};
}

std::vector<BlurPass> BlurPasses(uint32_t extra) {
  std::vector<BlurPass> passes;
  passes.reserve(2 + size_t(extra) * 2);
  passes.push_back({BlurTarget::kB, BlurTarget::kA, "GaussianBlurVFirst"});
  passes.push_back({BlurTarget::kA, BlurTarget::kB, "GaussianBlurH"});
  for (uint32_t i = 0; i < extra; ++i) {
    passes.push_back({BlurTarget::kB, BlurTarget::kA, "GaussianBlurV"});
    passes.push_back({BlurTarget::kA, BlurTarget::kB, "GaussianBlurH"});
  }
  return passes;
}

}  // namespace zv
