// Hand-made compiled effects for the tests of the bounded effect reader: every record of
// the fx_2_0 format given directly (types, values, states, object data, resources), so
// that tests can write constructs the effect compiler never writes (structs, arrays of
// objects and samplers, expressions, array selectors) as well as damaged files. Standard
// C++ only: the same bytes are checked natively and loaded by D3DX under Wine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test::fxraw {

struct RawState;

struct RawType {
  uint32_t type = 3, cls = 0;  // D3DXPARAMETER_TYPE, D3DXPARAMETER_CLASS
  std::string name, semantic;  // empty: offset 0
  uint32_t elements = 0, rows = 1, columns = 1;
  std::vector<RawType> members;
};

// What the value offset points at: DWORDs written as they are (numbers, object ids), then,
// for sampler types, one state list per element (its count and 16-byte records).
struct RawValue {
  std::vector<uint32_t> dwords;
  std::vector<std::vector<RawState>> samplers;
};

struct RawState {
  uint32_t op = 0, index = 0;
  RawType type;
  RawValue value;
};

struct RawAnnotation {
  RawType type;
  RawValue value;
};

struct RawParameter {
  RawType type;
  RawValue value;
  uint32_t flags = 0;
  std::vector<RawAnnotation> annotations;
};

struct RawPass {
  std::string name;
  std::vector<RawAnnotation> annotations;
  std::vector<RawState> states;
};

struct RawTechnique {
  std::string name;
  std::vector<RawAnnotation> annotations;
  std::vector<RawPass> passes;
};

struct RawObject {
  uint32_t id;
  std::vector<uint8_t> bytes;
};

struct RawResource {
  uint32_t technique, index, element, state, usage;
  std::vector<uint8_t> bytes;
};

struct RawEffect {
  std::vector<RawParameter> parameters;
  std::vector<RawTechnique> techniques;
  uint32_t shader_slots = 0;
  uint32_t object_count = 1;
  std::vector<RawObject> objects;
  std::vector<RawResource> resources;
};

std::vector<uint8_t> Write(const RawEffect& effect);

// ---- pieces ----
RawType Scalar(const std::string& name, uint32_t type = 3);
RawType Vector(const std::string& name, uint32_t columns, uint32_t type = 3);
RawType Object(const std::string& name, uint32_t type, uint32_t elements = 0);
RawValue Dwords(std::vector<uint32_t> dwords);
RawParameter Param(RawType type, RawValue value);
uint32_t FloatBits(float f);
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& dwords);
std::vector<uint8_t> Text(const std::string& text);  // with its NUL

// A state whose value is one DWORD of the given type (INT 2, BOOL 1, FLOAT 3).
RawState NumberState(uint32_t op, uint32_t value, uint32_t type = 2, uint32_t index = 0);
// A state whose value is an object of the given type holding object `id`.
RawState ObjectState(uint32_t op, uint32_t type, uint32_t id, uint32_t index = 0);

// ---- token streams ----
struct CtabConstant {
  std::string name;
  uint16_t register_set, register_index, register_count;
  uint16_t cls, type, rows, columns;
};
// A CTAB comment (comment token, tag, table) naming the constants.
std::vector<uint32_t> CtabComment(uint32_t version, const std::vector<CtabConstant>& constants);
// ps_2_0 "mov oC0, c0" with a constant table naming `constant` in c0 (a float4 unless told).
std::vector<uint32_t> PixelShaderReadingC0(const std::string& constant, uint16_t cls = 1, uint16_t columns = 4);
// vs_2_0 "mov oPos, v0" after "dcl_position v0", without a constant table.
std::vector<uint32_t> PassThroughVertexShader();
// An expression that moves literal `value` to its output, or (with `input`) the x of the
// float constant `input` in c0.
std::vector<uint32_t> LiteralExpression(double value);
std::vector<uint32_t> ConstantExpression(const std::string& input);

}  // namespace zv::test::fxraw

namespace zv::test::fxraw {

// Object ids and parameter indices of the sample below, for the tests that look into it.
enum SampleIds : uint32_t {
  kIdUiName = 1, kIdTex = 2, kIdTextures = 3 /* and 4 */, kIdLabel = 5, kIdPs = 6, kIdShaders = 7 /* and 8 */,
  kIdSampTexture = 9, kIdSampsTextures = 10 /* and 11 */, kIdInlineVs = 12, kIdPsReference = 13,
  kIdStageTexture = 14, kIdSelected = 15, kSampleObjects = 16,
};
enum SampleParameters : uint32_t {
  kParamColor, kParamLight, kParamLights, kParamTex, kParamTextures, kParamLabel, kParamPs, kParamShaders,
  kParamIndex, kParamSamp, kParamSamps,
};

// One effect with every construct of the format that D3DX loads and the effect compiler
// does not write: annotations of several types, a struct and an array of structs, arrays
// of textures, shaders and samplers, a string and shader objects, a state computed by an
// expression, inline and parameter-referenced shaders, a sampler set by reference, light,
// material and transform states, and a shader picked from an array by an expression
// (ZEnable and the pick both computed from the float "Index").
// Technique "Main" has one pass with those states; technique "Select" picks
// "Shaders"[Index].
RawEffect EveryFormatConstruct();

}  // namespace zv::test::fxraw
