/*
 * Turns stored sound settings and byte counts into integer levels, pans and lengths, clamping
 * large input instead of reporting it.
 */
#include "sound/core/sound_levels.h"

#include <algorithm>
#include <limits>

namespace zv {

int32_t VolumeToLevel(uint32_t volume) { return static_cast<int32_t>(std::min(volume, 100u)) * 50 - 5000; }

int32_t BalanceToPan(uint32_t balance) { return static_cast<int32_t>(std::min(balance, 100u)) * 100 - 5000; }

int32_t LengthHundredths(uint32_t bytes, uint32_t bytesPerSecond) {
  if (bytesPerSecond == 0) return 0;
  // floor(x + 0.5) for x = bytes * 100 / rate, exactly: (2 * bytes * 100 + rate) / (2 * rate).
  const uint64_t rate = bytesPerSecond;
  // The 64-bit product cannot wrap. 3 bytes at rate 8 give (600 + 8) / 16 = 38, from 37.5.
  const uint64_t rounded = (uint64_t{bytes} * 200u + rate) / (2u * rate);
  return static_cast<int32_t>(std::min<uint64_t>(rounded, std::numeric_limits<int32_t>::max()));
}

}  // namespace zv
