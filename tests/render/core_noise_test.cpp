// Noise values against an independent evaluation of the hash and interpolation formulas.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "render/core/noise.h"

namespace zv {
namespace {

TEST(Noise, HashValuesIncludingWrapAround) {
  struct Case {
    int32_t n;
    double value;
  } cases[] = {
      {0, -0.2817909838631749},      {1, -0.2263730512931943},
      {-1, 0.9001262886449695},      {123456, -0.9669647933915257},
      {INT_MAX, 0.9001262886449695}, {INT_MIN, -0.2817909838631749},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NoiseValue(c.n), c.value) << c.n;
}

TEST(Noise, OctaveNoise1DTable) {
  struct Case {
    int count;
    double x, scale, persistence, value;
  } cases[] = {
      {1, 0, 1, 0.5, -0.2817909838631749},   // one octave at 0 is value(0)
      {0, 3.7, 1, 0.5, 0.0},                 // no octaves
      {3, 5, 1, 0.5, -0.06608544732443988},  // integer x samples the hash exactly
      {1, -0.5, 1, 1, -0.25408201693519517}, // truncation toward zero, weight from -0.5
      {4, 1.3, 0.7, 0.6, 0.5837218958043522},
      {2, -2.75, 1.5, 0.5, -0.450937785271894},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(OctaveNoise1D(c.count, c.x, c.scale, c.persistence), c.value, 1e-12)
        << c.count << " " << c.x;
  EXPECT_DOUBLE_EQ(OctaveNoise1D(3, 5, 1, 0.5),
                   NoiseValue(5) + 0.5 * NoiseValue(10) + 0.25 * NoiseValue(20));
}

TEST(Noise, Noise2DTable) {
  EXPECT_NEAR(Noise2D(0.5, 0.25), -0.029127677145879716, 1e-12);
  EXPECT_NEAR(Noise2D(3, 4), -0.24242212995886803, 1e-12);
  EXPECT_NEAR(Noise2D(-1.5, 2.25), 0.10777006801799871, 1e-12);
}

TEST(Noise, Sample2DFeedsYToTheFirstAxis) {
  NoiseParams p;
  p.persistence = 0.5;
  p.frequency = 0.1;
  p.octaves = 3;
  p.seed = 7;
  EXPECT_NEAR(p.Sample2D(12.5, 40.25), -0.2411825068243779, 1e-12);
  EXPECT_NEAR(p.Sample2D(40.25, 12.5), 0.4916213233100279, 1e-12);
  p.octaves = 0;
  EXPECT_EQ(p.Sample2D(12.5, 40.25), 0.0);
  p.octaves = -3;
  EXPECT_EQ(p.Sample2D(12.5, 40.25), 0.0);
}

TEST(Noise, HugeArgumentsStayDefined) {
  // Far outside the 32-bit lattice: the lattice index is what the processor's conversion
  // gives (INT32_MIN), without undefined behaviour under the sanitizers.
  EXPECT_DOUBLE_EQ(OctaveNoise1D(1, 1e12, 1, 0.5), NoiseValue(INT_MIN));
  EXPECT_TRUE(std::isfinite(OctaveNoise1D(8, 1e12, 1, 0.5)));
  EXPECT_TRUE(std::isfinite(Noise2D(-3e10, 7e15)));
}

}  // namespace
}  // namespace zv
