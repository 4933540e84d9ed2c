// Deterministic smooth noise: a 1D octave noise over an integer hash with cosine
// interpolation, and a 2D octave noise over a smoothed lattice with cubic interpolation.
#pragma once

#include <cstdint>

namespace zv {

// The lattice hash as a value in (-1, 1]; the integer arithmetic wraps at 32 bits.
double NoiseValue(int32_t n);

double OctaveNoise1D(int count, double x, double scale, double persistence);

double Noise2D(double u, double v);

struct NoiseParams {
  double persistence = 0;
  double frequency = 0;
  double unused = 0;
  int32_t octaves = 0;
  int32_t seed = 0;

  // y feeds the first lattice axis, x the second.
  double Sample2D(double x, double y) const;
};

}  // namespace zv
