// Reads an fx_2_0 binary back into an `Effect`: the player's bounded reader
// (resources/core/effect_file.h) checks every offset, count and id against the buffer,
// and the constructs of the compiler's own writer become the compiler's model. zv_fxc and
// the compiler's tests use it to prove that what was written is what the source says.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "effect_model.h"

namespace zv::fx {

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ReadError for a malformed binary. Shader values carry their bytecode; register
// bindings are not part of the effect record (they live in each shader's constant table).
Effect ReadEffect(const std::vector<uint8_t>& bytes);

}  // namespace zv::fx
