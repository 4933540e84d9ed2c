// Compiled D3DX effects (fx_2_0) read with every offset, count and object id checked
// against the buffer. The player checks the effects a document supplies with it before
// D3DXCreateEffect, whose reader trusts them; the effect compiler reads its own output back
// with it. It takes every construct of the format that D3DX loads (arrays, structs,
// annotations of any type, strings, shader objects, parameter-referenced and
// array-selected states, expressions) and refuses what D3DX would read outside the buffer
// or misread: values of the wrong type for their state, objects without an owner,
// unterminated names, shaders and expressions whose streams do not end.
//
// Layout (little-endian DWORDs): the tag, the size U of the data region, the data region
// (names, type records and values, addressed by offset from its start), then the record
// stream: counts; parameters {type, value, flags, annotations}; techniques {name,
// annotations, passes {name, annotations, states {op, index, type, value}}}; the object
// data ("strings": id, size, bytes) and the resources (technique, index, element, state,
// usage, size, bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::fxfile {

// The tag that opens every compiled fx_2_0 effect.
inline constexpr uint32_t kEffectTag = 0xFEFF0901u;

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// D3DXPARAMETER_CLASS and D3DXPARAMETER_TYPE codes.
enum : uint32_t { kScalar = 0, kVector = 1, kMatrixRows = 2, kMatrixColumns = 3, kObject = 4, kStruct = 5 };
enum : uint32_t {
  kVoid = 0, kBool = 1, kInt = 2, kFloat = 3, kString = 4,
  kTexture = 5, kTextureCube = 9, kSampler = 10, kSamplerCube = 14, kPixelShader = 15, kVertexShader = 16,
};

struct Type {
  uint32_t type = kVoid, cls = kScalar;
  std::string name, semantic;
  uint32_t elements = 0;            // 0: not an array
  uint32_t rows = 0, columns = 0;   // numeric classes
  std::vector<Type> members;        // structs

  bool IsNumeric() const { return cls <= kMatrixColumns; }
  bool IsSampler() const { return cls == kObject && type >= kSampler && type <= kSamplerCube; }
  bool IsTexture() const { return cls == kObject && type >= kTexture && type <= kTextureCube; }
  bool IsShader() const { return cls == kObject && (type == kPixelShader || type == kVertexShader); }
  uint32_t ElementCount() const { return elements ? elements : 1; }
};

struct State;

// A stored value as D3DX reads it: the numeric DWORDs (numbers and structs, every element),
// or one object id per element (strings, textures, shaders), or one list of states per
// element (samplers).
struct Value {
  std::vector<uint32_t> data;
  std::vector<uint32_t> objects;
  std::vector<std::vector<State>> samplers;
};

struct State {
  uint32_t op = 0, index = 0;  // op: index into D3DX's state table
  Type type;
  Value value;
};

struct Annotation {
  Type type;
  Value value;
};

struct Parameter {
  Type type;
  Value value;
  uint32_t flags = 0;  // 1: shared
  std::vector<Annotation> annotations;
};

struct Pass {
  std::string name;
  std::vector<Annotation> annotations;
  std::vector<State> states;
};

struct Technique {
  std::string name;
  std::vector<Annotation> annotations;
  std::vector<Pass> passes;
};

// The data of a string or shader object (the record stream's object section).
struct ObjectData {
  uint32_t id = 0;
  std::vector<uint8_t> bytes;
};

// What a state gets from the resource section: usage 0 inline shader bytecode or an
// expression, 1 the name of a parameter, 2 an array selector (name and expression).
struct Resource {
  uint32_t technique = 0, index = 0, element = 0, state = 0, usage = 0;
  std::vector<uint8_t> bytes;
};

struct EffectFile {
  std::vector<Parameter> parameters;
  std::vector<Technique> techniques;
  uint32_t shader_slots = 0;  // the count Microsoft's compiler writes; D3DX does not use it
  uint32_t object_count = 0;
  std::vector<ObjectData> objects;
  std::vector<Resource> resources;
  size_t trailing_bytes = 0;  // after the last record; D3DX ignores them
};

// Throws FormatError for bytes D3DX must not be given.
EffectFile ReadEffectFile(const uint8_t* bytes, size_t size);

// The same, without throwing: false (and the reason) for bytes D3DX must not be given.
bool CheckEffectFile(const uint8_t* bytes, size_t size, std::string* reason = nullptr);

}  // namespace zv::fxfile
