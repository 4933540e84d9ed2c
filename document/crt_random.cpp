/*
 * Shared by all CrtRand calls; unseeded, its first draw is 41.
 */
#include "document/crt_random.h"

namespace zv {

CrtRandom& ProcessRandom() {
  static CrtRandom generator;
  return generator;
}

}  // namespace zv
