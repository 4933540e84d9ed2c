// The DirectShow sounds' volume, balance and length arithmetic.
#include "sound/core/directshow_levels.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Tables of inputs and expected results pin down how stored levels from 0 to 100 become hundredths
// of a decibel, and how a duration in 100 ns units becomes hundredths of a second. Each volume
// step is worth 40, so 33 gives (33 - 100) * 40 = -2680, and anything above 100 counts as 100.
TEST(DirectShowVolume, MapsZeroToHundredOntoMinusFortyDecibelsToFull) {
  struct Case { uint32_t volume; long expected; };
  for (const Case& c : {Case{100, 0}, Case{0, -4000}, Case{50, -2000}, Case{33, -2680}, Case{1, -3960},
                        Case{99, -40}, Case{101, 0}, Case{0xFFFFFFFFu, 0}}) {
    EXPECT_EQ(DirectShowVolume(c.volume), c.expected) << c.volume;
  }
}

TEST(PlaylistVolume, IsSilentWhenMutedWhateverTheVolume) {
  struct Case { uint32_t volume; bool muted; long expected; };
  // Mute gives -10000, DirectShow's silence, while volume 0 stops at -4000.
  for (const Case& c : {Case{0, false, -4000}, Case{50, false, -2000}, Case{100, false, 0},
                        Case{100, true, -10000}, Case{0, true, -10000}, Case{250, false, 0}}) {
    EXPECT_EQ(PlaylistVolume(c.volume, c.muted), c.expected) << c.volume << " muted " << c.muted;
  }
}

TEST(DirectShowBalance, CentresAtFiftyAndReachesFortyDecibelsEachSide) {
  struct Case { uint32_t balance; long expected; };
  // Each step from the centre is worth 80: 51 gives 80, 25 gives -2000, and 1000 is held at 4000.
  for (const Case& c : {Case{50, 0}, Case{0, -4000}, Case{100, 4000}, Case{25, -2000}, Case{51, 80},
                        Case{1000, 4000}}) {
    EXPECT_EQ(DirectShowBalance(c.balance), c.expected) << c.balance;
  }
}

TEST(WholeSecondHundredths, KeepsWholeSecondsOnly) {
  struct Case { int64_t duration; int32_t expected; };
  // 37,000,000 units are 3.7 s, cut to 3 s or 300. Negative lengths give 0, and huge ones stop at
  // 2147483600, the largest multiple of 100 that fits.
  for (const Case& c : {Case{37'000'000, 300}, Case{39'999'999, 300}, Case{40'000'000, 400},
                        Case{9'999'999, 0}, Case{0, 0}, Case{-50'000'000, 0},
                        Case{INT64_MAX, INT32_MAX / 100 * 100}}) {
    EXPECT_EQ(WholeSecondHundredths(c.duration), c.expected) << c.duration;
  }
}

}  // namespace
}  // namespace zv
