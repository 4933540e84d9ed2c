// The parsed form of an effect source: parameters, techniques, passes and state
// assignments, with the numeric codes the fx_2_0 format stores for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compile_error.h"

namespace zv::fx {

// D3DXPARAMETER_TYPE values.
enum class ParamType : uint32_t {
  Void = 0, Bool = 1, Int = 2, Float = 3, String = 4,
  Texture = 5, Texture1D = 6, Texture2D = 7, Texture3D = 8, TextureCube = 9,
  Sampler = 10, Sampler1D = 11, Sampler2D = 12, Sampler3D = 13, SamplerCube = 14,
  PixelShader = 15, VertexShader = 16,
};

// D3DXPARAMETER_CLASS values.
enum class ParamClass : uint32_t {
  Scalar = 0, Vector = 1, MatrixRows = 2, MatrixColumns = 3, Object = 4, Struct = 5,
};

struct TypeDesc {
  ParamType type = ParamType::Void;
  ParamClass cls = ParamClass::Scalar;
  uint32_t rows = 1;
  uint32_t columns = 1;
  uint32_t elements = 0;  // 0: not an array

  bool IsNumeric() const {
    return type == ParamType::Bool || type == ParamType::Int || type == ParamType::Float;
  }
  bool IsTexture() const { return type >= ParamType::Texture && type <= ParamType::TextureCube; }
  bool IsSampler() const { return type >= ParamType::Sampler && type <= ParamType::SamplerCube; }
  bool IsShader() const {
    return type == ParamType::PixelShader || type == ParamType::VertexShader;
  }
  uint32_t ElementCount() const { return elements ? elements : 1; }
  // Number of DWORDs of one numeric value of this type (all elements).
  uint32_t NumericDwords() const { return rows * columns * ElementCount(); }
  bool operator==(const TypeDesc&) const = default;
};

// An assembly shader as written in an `asm { }` block, and its assembled bytecode.
struct Shader {
  std::string source;
  int first_line = 0;  // source line of the text's first line
  std::vector<uint32_t> bytecode;
};

// The right-hand side of a parameter initialiser, annotation or state assignment.
struct Value {
  enum class Kind { None, Numeric, String, Reference, Shader, NullObject };
  Kind kind = Kind::None;
  std::vector<uint32_t> dwords;  // Numeric: raw DWORDs (float bits, ints or 0/1)
  std::string text;              // String: the text; Reference: the parameter's name
  Shader shader;                 // Shader
};

struct Annotation {
  TypeDesc type;
  std::string name;
  Value value;
  int line = 0;
};

// One `Name[index] = value;` of a pass or a sampler_state block.
struct StateAssignment {
  std::string name;  // as written
  uint32_t op = 0;   // index into D3DX's state table
  uint32_t index = 0;
  TypeDesc type;     // the stored value's type
  Value value;
  int line = 0;
};

// A register binding written as `: register(c4)`, `register(i0)`, `register(b0)` or
// `register(s0)`: float constants, integer constants, boolean constants, samplers.
struct RegisterBinding {
  char set = 0;  // 'c', 'i', 'b' or 's'; 0 when unbound
  uint32_t index = 0;
};

// The number of registers a parameter of this type fills in a register set: one per
// element for samplers and for vectors (c, i), one per matrix column or row (c), one per
// component for booleans (b).
inline uint32_t RegisterSpan(const TypeDesc& t, char set) {
  if (set == 's') return t.ElementCount();
  if (set == 'b') return t.rows * t.columns * t.ElementCount();
  const uint32_t per_element = t.cls == ParamClass::MatrixColumns ? t.columns
                               : t.cls == ParamClass::MatrixRows ? t.rows
                                                                  : 1;
  return per_element * t.ElementCount();
}

struct Parameter {
  TypeDesc type;
  std::string name;
  std::string semantic;
  bool shared = false;
  RegisterBinding reg;
  std::vector<Annotation> annotations;
  Value value;                           // numeric default, string or shader
  std::vector<StateAssignment> sampler;  // sampler_state assignments
  int line = 0;
};

struct Pass {
  std::string name;
  std::vector<Annotation> annotations;
  std::vector<StateAssignment> states;
  int line = 0;
};

struct Technique {
  std::string name;
  std::vector<Annotation> annotations;
  std::vector<Pass> passes;
  int line = 0;
};

struct Effect {
  LineMap lines;  // the source file, and where each line of a preprocessed text came from
  std::vector<Parameter> parameters;
  std::vector<Technique> techniques;

  const Parameter* FindParameter(const std::string& name) const {
    for (const Parameter& p : parameters) {
      if (p.name == name) return &p;
    }
    return nullptr;
  }
};

}  // namespace zv::fx
