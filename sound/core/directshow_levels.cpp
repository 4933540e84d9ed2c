#include "sound/core/directshow_levels.h"

#include <algorithm>

namespace zv {

namespace {
// x x 0.4 truncated towards zero. Integer arithmetic: every x here is a multiple of 100,
// so this is exact, where 0.4 in floating point could truncate -2680 to -2679.
long TimesFourTenths(long x) { return x * 2 / 5; }
}  // namespace

long DirectShowVolume(uint32_t volume) { return TimesFourTenths(long(std::min<uint32_t>(volume, 100)) * 100 - 10000); }

long PlaylistVolume(uint32_t volume, bool muted) { return muted ? -10000 : DirectShowVolume(volume); }

long DirectShowBalance(uint32_t balance) {
  return TimesFourTenths(long(std::min<uint32_t>(balance, 100)) * 200 - 10000);
}

int32_t WholeSecondHundredths(int64_t duration100ns) {
  if (duration100ns <= 0) return 0;
  constexpr int64_t kUnitsPerSecond = 10'000'000;
  constexpr int64_t kMaxSeconds = INT32_MAX / 100;
  return int32_t(std::min(duration100ns / kUnitsPerSecond, kMaxSeconds) * 100);
}

}  // namespace zv
