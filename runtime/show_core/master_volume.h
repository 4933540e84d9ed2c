// The primary sound buffer's volume from the stored settings.
#pragma once

#include <cstdint>

namespace zv {

// Hundredths of a decibel: -10000 when muted, else volume x 50 - 5000 (volume 100 is full
// volume, 0 is -50 dB). A stored volume above 100 counts as 100.
inline long MasterVolume(uint32_t volume, bool muted) {
  if (muted) return -10000;
  if (volume > 100) volume = 100;
  return long(volume) * 50 - 5000;
}

}  // namespace zv
