// The contract between every compiled effect the build makes and the code that draws with
// it: the techniques and parameters (with their types and sizes) that the drawing code sets
// by name. Numbered effects of common_res.dll and effects that documents embed alike; the
// contract tests (natively against the sources, under Wine against D3DX) and the effects'
// pixel tests all read this one table. A new effect adds one entry in effect_contracts.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

// D3DXPARAMETER_CLASS and D3DXPARAMETER_TYPE codes, as the fx_2_0 format stores them.
enum class ParamClass : uint32_t { Scalar = 0, Vector = 1, MatrixRows = 2, MatrixColumns = 3, Object = 4 };
enum class ParamType : uint32_t {
  Bool = 1, Int = 2, Float = 3, String = 4,
  Texture = 5,  // in a contract: any texture type (texture, texture2D, ...)
  Sampler = 10, PixelShader = 15, VertexShader = 16,
};

struct ParamContract {
  std::string name;
  ParamClass cls;
  ParamType type;
  uint32_t rows = 1, columns = 1;
  uint32_t elements = 0;  // 0: not an array
};

// The parameter kinds the drawing code sets: floatN (N = 1 is a scalar), floatRxC,
// intN, bool, texture, and arrays of floats.
ParamContract Float(const std::string& name, uint32_t columns = 1);
ParamContract FloatArray(const std::string& name, uint32_t elements, uint32_t columns = 1);
ParamContract Matrix(const std::string& name, uint32_t rows, uint32_t columns);
// A row_major matrix (what SetMatrix sets under Wine).
ParamContract RowMatrix(const std::string& name, uint32_t rows, uint32_t columns);
ParamContract Int(const std::string& name, uint32_t columns = 1);
ParamContract Bool(const std::string& name);
ParamContract Texture(const std::string& name);

struct EffectContract {
  std::string source;  // content/effects/<source>.fx, compiled to <source>.fxo
  uint32_t number;     // its RCDATA number in common_res.dll; 0 for an effect a document embeds
  std::string user;    // who draws with it
  std::vector<std::string> techniques;
  std::vector<ParamContract> parameters;
};

const std::vector<EffectContract>& EffectContracts();

// The contract of content/effects/<source>.fx, or null.
const EffectContract* FindContract(const std::string& source);

}  // namespace zv::test
