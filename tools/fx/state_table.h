// The effect states this compiler understands: their names as written in effect files,
// their operation codes (indices into D3DX's fixed state table) and the type and named
// values of what they take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "effect_model.h"

namespace zv::fx {

enum class StateValueKind {
  Bool,     // TRUE/FALSE
  Int,      // a DWORD: number, enum name or flags joined with |
  Float,    // a float
  Texture,  // a texture parameter reference
  Shader,   // an asm block, NULL or a shader parameter reference
};

struct StateInfo {
  const char* name;
  uint32_t op;
  StateValueKind kind;
  const char* enum_table;  // which named values apply ("" for none)
  bool in_pass;            // may appear in a pass
  bool in_sampler;         // may appear in a sampler_state block
};

// The state with this name (case-insensitive), or null.
const StateInfo* FindState(const std::string& name);

// The value of a named constant of the given table (case-insensitive), e.g. "Blend"
// "SrcAlpha" = 5. True/false and numbers are handled by the parser.
std::optional<uint32_t> FindEnumValue(const std::string& table, const std::string& name);

// The stored type of a state's value.
TypeDesc StateValueType(const StateInfo& state, bool pixel_shader);

// Operation codes used elsewhere in the compiler.
inline constexpr uint32_t kOpVertexShader = 146;
inline constexpr uint32_t kOpPixelShader = 147;
inline constexpr uint32_t kOpTexture = 164;

}  // namespace zv::fx
