// Assembles the effect's `asm { }` shaders with MojoShader's assembler and gives each
// one the constant table (CTAB) that D3DX needs to upload the parameters it reads:
// without one, D3DX binds no constants and no samplers to the shader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compile_error.h"
#include "effect_model.h"

namespace zv::fx {

// The creator string written into every constant table.
inline constexpr char kCreator[] = "Zentavo effect compiler 1.0";

// Assembles every shader of the effect in place (pass states and shader parameters).
void AssembleShaders(Effect& effect);

// One constant of a shader's constant table, as read back.
struct ShaderConstant {
  std::string name;
  uint32_t register_set = 0;  // 0 BOOL, 1 INT4, 2 FLOAT4, 3 SAMPLER
  uint32_t register_index = 0;
  uint32_t register_count = 0;
  uint32_t cls = 0, type = 0, rows = 0, columns = 0, elements = 0;
};

struct ConstantTable {
  std::string creator;
  std::string target;
  uint32_t version = 0;
  std::vector<ShaderConstant> constants;
};

// Reads the CTAB comment of a bytecode stream; false when there is none or it is damaged.
bool ReadConstantTable(const std::vector<uint32_t>& bytecode, ConstantTable* table);

}  // namespace zv::fx
