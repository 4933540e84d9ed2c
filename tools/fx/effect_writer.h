// Writes an assembled `Effect` as an fx_2_0 binary, the form D3DXCreateEffect loads.
#pragma once

#include <cstdint>
#include <vector>

#include "effect_model.h"
#include "resources/core/effect_file.h"

namespace zv::fx {

using fxfile::kEffectTag;

// The shaders must have been assembled (AssembleShaders).
std::vector<uint8_t> WriteEffect(const Effect& effect);

}  // namespace zv::fx
