// The compiled bytes of the effects in the contract table, as the Windows tests load them:
// numbered effects from common_res.dll, the others from the build's effects folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effect_contracts.h"

namespace zv::test {

// RCDATA `number` of common_res.dll; empty when it is missing.
std::vector<uint8_t> ModuleEffectBytes(uint32_t number);

// The compiler's output for content/effects/<source>.fx; empty when it is missing.
std::vector<uint8_t> BuiltEffectBytes(const std::string& source);

// What the program loads for this effect: the module's resource when it is numbered, else
// the compiled file that documents embed.
std::vector<uint8_t> CompiledEffectBytes(const EffectContract& contract);
std::vector<uint8_t> CompiledEffectBytes(const std::string& source);

}  // namespace zv::test
