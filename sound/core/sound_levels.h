// The arithmetic of sound items: an item's level in hundredths of a decibel, the pan of
// its balance, and a sound's length in hundredths of a second.
#pragma once

#include <cstdint>

namespace zv {

// v x 50 - 5000 for a volume of 0 to 100 (100 is full level, 0 is -50 dB); a stored value
// above 100 counts as 100, so the result is always a level DirectSound accepts.
int32_t VolumeToLevel(uint32_t volume);
// b x 100 - 5000 for a balance of 0 (full left) to 100 (full right); above 100 counts as 100.
int32_t BalanceToPan(uint32_t balance);
// floor(bytes x 100 / bytesPerSecond + 0.5) in 64-bit integers; 0 for a rate of 0, and
// at most INT32_MAX.
int32_t LengthHundredths(uint32_t bytes, uint32_t bytesPerSecond);

}  // namespace zv
