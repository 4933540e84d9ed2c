// Reads an fx_2_0 binary back into an `Effect`, checking every offset and count against
// the buffer. The compiler's tests use it to prove that what was written is what the
// source says; it never trusts the bytes.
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
