// Levels, pans and lengths of sound items.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "sound/core/sound_levels.h"

namespace zv {
namespace {

TEST(SoundLevels, VolumeAndBalanceMapToHundredthsOfADecibel) {
  struct Case {
    uint32_t value;
    int32_t level, pan;
  };
  const Case cases[] = {
      {0, -5000, -5000},  {1, -4950, -4900}, {50, -2500, 0},
      {100, 0, 5000},     {101, 0, 5000},    {std::numeric_limits<uint32_t>::max(), 0, 5000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VolumeToLevel(c.value), c.level) << c.value;
    EXPECT_EQ(BalanceToPan(c.value), c.pan) << c.value;
  }
}

TEST(SoundLevels, LengthRoundsToTheNearestHundredth) {
  struct Case {
    uint32_t bytes, perSecond;
    int32_t hundredths;
  };
  const Case cases[] = {
      {5674, 1000, 567},              // 5.674 s
      {5675, 1000, 568},              // 5.675 s: a half rounds up
      {176400 * 5 + 1000, 176400, 501},  // 5.0057 s at CD rate
      {0, 44100, 0},
      {1, 44100, 0},
      {441, 88200, 1},                // exactly half a hundredth
      {100, 0, 0},                    // no rate: no division
      {0xFFFFFFFFu, 1, std::numeric_limits<int32_t>::max()},  // 64-bit product, capped
      {0xFFFFFFFFu, 0xFFFFFFFFu, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LengthHundredths(c.bytes, c.perSecond), c.hundredths) << c.bytes << " / " << c.perSecond;
}

}  // namespace
}  // namespace zv
