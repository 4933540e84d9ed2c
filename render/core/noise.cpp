/*
 * Computes repeatable value noise by hashing integers and blending the hashes of neighbouring
 * lattice points. OctaveNoise1D blends raw hashes with a cosine, while Noise2D blends hashes
 * averaged over 3 x 3 points with an S-curve, and NoiseParams::Sample2D sums octaves of Noise2D.
 * No state is kept, so equal inputs give equal results.
 */
#include "render/core/noise.h"

#include <climits>
#include <cmath>

namespace zv {

double NoiseValue(int32_t n) {
  // Unsigned arithmetic: the hash relies on two's-complement wrap-around.
  const uint32_t u = static_cast<uint32_t>(n);
  const uint32_t k = u ^ (u << 13);
  // The mask keeps 31 bits, so the result lies above -1 and at most at 1. For n = 0, h is
  // 1376312589 and the value about -0.28.
  const uint32_t h = (k * (k * k * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
  return 1.0 - static_cast<double>(h) / 1073741824.0;
}

namespace {

// Truncation toward zero as the processor converts: values outside the 32-bit range (and
// NaN) become INT32_MIN, the "integer indefinite" of the x86 conversion.
int32_t TruncToLattice(double x) {
  // Written as a negated range test so that NaN fails it too. Values down to just above
  // -2147483649 still truncate to INT32_MIN legitimately.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Signed overflow would be undefined; here INT32_MAX + 1 becomes INT32_MIN.
int32_t AddWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Folds two coordinates into one hash input, so (57, 0) and (0, 1) share a value.
double Lattice(int32_t i, int32_t j) {
  return NoiseValue(AddWrap(i, static_cast<int32_t>(57u * static_cast<uint32_t>(j))));
}

// The weights total 4/16 + 4/8 + 1/4 = 1, which keeps the average level unchanged.
double Smoothed(int32_t i, int32_t j) {
  const int32_t il = AddWrap(i, -1), ir = AddWrap(i, 1);
  const int32_t jd = AddWrap(j, -1), ju = AddWrap(j, 1);
  const double corners =
      (Lattice(il, jd) + Lattice(ir, jd) + Lattice(il, ju) + Lattice(ir, ju)) / 16.0;
  const double sides = (Lattice(il, j) + Lattice(ir, j) + Lattice(i, jd) + Lattice(i, ju)) / 8.0;
  return corners + sides + Lattice(i, j) / 4.0;
}

// SCurve(t) + SCurve(1 - t) is 1, as 0.15625 + 0.84375 for t = 0.25, so Noise2D's paired weights
// need no normalising.
double SCurve(double t) { return 3.0 * t * t - 2.0 * t * t * t; }

}  // namespace

double OctaveNoise1D(int count, double x, double scale, double persistence) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    // Octave i doubles the frequency i times; scale must not be zero.
    const double e = std::pow(2.0, i) * x / scale;
    const int32_t fi = TruncToLattice(e);
    const double f = std::trunc(e);
    const double w = (1.0 - std::cos((e - f) * 3.1415927)) * 0.5;
    const double v = NoiseValue(fi) * (1.0 - w) + NoiseValue(AddWrap(fi, 1)) * w;
    sum += std::pow(persistence, i) * v;
  }
  return sum;
}

double Noise2D(double u, double v) {
  const int32_t iu = TruncToLattice(u);
  const int32_t iv = TruncToLattice(v);
  const double fu = u - std::trunc(u);
  const double fv = v - std::trunc(v);
  const double a = SCurve(1.0 - fu) * Smoothed(iu, iv) + SCurve(fu) * Smoothed(AddWrap(iu, 1), iv);
  const double b = SCurve(1.0 - fu) * Smoothed(iu, AddWrap(iv, 1)) +
                   SCurve(fu) * Smoothed(AddWrap(iu, 1), AddWrap(iv, 1));
  return SCurve(1.0 - fv) * a + SCurve(fv) * b;
}

double NoiseParams::Sample2D(double x, double y) const {
  double sum = 0.0;
  double amplitude = 1.0;
  double f = frequency;
  for (int32_t i = 0; i < octaves; ++i) {
    // y feeds the first lattice axis and x the second. The seed is added after the frequency, so
    // it shifts each octave by the same lattice distance.
    sum += amplitude * Noise2D(f * y + seed, f * x + seed);
    f *= 2.0;
    amplitude *= persistence;
  }
  return sum;
}

}  // namespace zv
