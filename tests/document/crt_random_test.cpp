#include "document/crt_random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zv {
namespace {

TEST(CrtRandom, SeedOneGivesTheWindowsRuntimeSequence) {
  CrtRandom r(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(r.Next(), value);
}

TEST(CrtRandom, StaysInRangeAndReseedsDeterministically) {
  CrtRandom a(12345), b(0);
  b.Seed(12345);
  for (int i = 0; i < 10000; ++i) {
    const int v = a.Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, kCrtRandMax);
    ASSERT_EQ(v, b.Next());
  }
}

#ifdef _WIN32
// Under Wine the real runtime's rand() is at hand: the two must agree for any seed.
TEST(CrtRandom, MatchesTheRuntimeRand) {
  for (unsigned seed : {0u, 1u, 7u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    srand(seed);
    CrtRandom ours(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.Next(), rand()) << "seed " << seed;
  }
}
#endif

}  // namespace
}  // namespace zv
