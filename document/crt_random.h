// The C runtime's random generator as the Windows runtime implements it (a linear
// congruential generator yielding 0..32767). Stored documents rely on its sequence, for
// instance where an object reseeds it with a stored seed, so every build, native ones
// included, uses this one generator instead of the host's rand().
#pragma once

#include <cstdint>

namespace zv {

inline constexpr int kCrtRandMax = 32767;

class CrtRandom {
 public:
  constexpr explicit CrtRandom(uint32_t seed = 1) : state_(seed) {}
  constexpr void Seed(uint32_t seed) { state_ = seed; }
  constexpr int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

 private:
  uint32_t state_;
};

// The process-wide generator behind CrtRand/CrtSrand (one thread draws all random
// numbers in this program).
CrtRandom& ProcessRandom();

inline int CrtRand() { return ProcessRandom().Next(); }
inline void CrtSrand(uint32_t seed) { ProcessRandom().Seed(seed); }

}  // namespace zv
