// Writes an assembled `Effect` as an fx_2_0 binary, the form D3DXCreateEffect loads.
#pragma once

#include <cstdint>
#include <vector>

#include "effect_model.h"

namespace zv::fx {

// The tag that opens every compiled fx_2_0 effect.
inline constexpr uint32_t kEffectTag = 0xFEFF0901u;

// The shaders must have been assembled (AssembleShaders).
std::vector<uint8_t> WriteEffect(const Effect& effect);

}  // namespace zv::fx
