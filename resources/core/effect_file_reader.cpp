#include <algorithm>
#include <cstring>
#include <new>

#include "resources/core/effect_file.h"
#include "resources/core/shader_bytecode_check.h"

namespace zv::fxfile {
namespace {

// Struct nesting and the number of parameter nodes (every element and member of every
// parameter, annotation and state value) that D3DX allocates for an effect: far beyond
// what compilers write, small enough that neither this reader nor D3DX runs away.
constexpr int kMaxTypeDepth = 16;
constexpr uint64_t kMaxNodes = 1u << 20;

constexpr uint32_t kNone = 0xFFFFFFFFu;

// D3DX's state table (the op of a state indexes it): render states, texture stage states,
// NPatchMode, FVF, transforms, material, light, LightEnable, the shaders, shader constants,
// Texture, sampler states, Sampler.
enum class StateClass {
  Render, TextureStage, NPatchMode, Fvf, Transform, Material, Light, LightEnable,
  VertexShader, PixelShader, ShaderConstant, Texture, SamplerState, SetSampler,
};
constexpr uint32_t kStateCount = 179;
constexpr uint32_t kOpTexture = 164;
constexpr uint32_t kMaxLights = 8;  // D3DX keeps the light states of lights 0 to 7

StateClass ClassOf(uint32_t op) {
  if (op <= 102) return StateClass::Render;
  if (op <= 120) return StateClass::TextureStage;
  if (op == 121) return StateClass::NPatchMode;
  if (op == 122) return StateClass::Fvf;
  if (op <= 126) return StateClass::Transform;
  if (op <= 131) return StateClass::Material;
  if (op <= 144) return StateClass::Light;
  if (op == 145) return StateClass::LightEnable;
  if (op == 146) return StateClass::VertexShader;
  if (op == 147) return StateClass::PixelShader;
  if (op <= 163) return StateClass::ShaderConstant;
  if (op == kOpTexture) return StateClass::Texture;
  if (op <= 177) return StateClass::SamplerState;
  return StateClass::SetSampler;
}

// The bytes of one element of a numeric or struct type, as D3DX sizes its value.
uint64_t ElementBytes(const Type& t) {
  if (t.IsNumeric()) return 4ull * t.rows * t.columns;
  uint64_t bytes = 0;
  for (const Type& m : t.members) bytes += m.ElementCount() * ElementBytes(m);
  return bytes;
}

class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  EffectFile Read() {
    if (size_ < 8 || U32(0) != kEffectTag) Fail("not an fx_2_0 effect");
    data_size_ = U32(4);
    if (data_size_ > size_ - 8) Fail("data region runs past the end");
    pos_ = 8 + size_t(data_size_);

    EffectFile file;
    const uint32_t parameters = Count(Next(), 16, "parameters");
    const uint32_t techniques = Count(Next(), 12, "techniques");
    file.shader_slots = Next();
    file.object_count = Next();
    // Every object's id is stored somewhere in the file, at least one DWORD each.
    if (file.object_count > size_ / 4 + 1) Fail("more objects than the file can hold");
    owned_.assign(file.object_count, false);
    owner_kind_.assign(file.object_count, kVoid);
    object_count_ = file.object_count;

    for (uint32_t i = 0; i < parameters; ++i) {
      Parameter p;
      const uint32_t type_at = Next(), value_at = Next();
      p.flags = Next();
      const uint32_t annotations = Count(Next(), 8, "annotations");
      p.type = TopType(type_at, true);
      p.value = ReadValue(p.type, value_at);
      p.annotations = ReadAnnotations(annotations);
      file.parameters.push_back(std::move(p));
    }
    parameters_ = &file.parameters;
    for (uint32_t t = 0; t < techniques; ++t) {
      Technique tech;
      tech.name = Name(Next(), false);
      const uint32_t annotations = Count(Next(), 8, "annotations");
      const uint32_t passes = Count(Next(), 12, "passes");
      tech.annotations = ReadAnnotations(annotations);
      for (uint32_t p = 0; p < passes; ++p) {
        Pass pass;
        pass.name = Name(Next(), false);
        const uint32_t pass_annotations = Count(Next(), 8, "annotations");
        const uint32_t states = Count(Next(), 16, "states");
        pass.annotations = ReadAnnotations(pass_annotations);
        for (uint32_t s = 0; s < states; ++s) {
          const uint32_t op = Next(), index = Next(), type_at = Next(), value_at = Next();
          pass.states.push_back(ReadState(op, index, type_at, value_at, false));
        }
        tech.passes.push_back(std::move(pass));
      }
      file.techniques.push_back(std::move(tech));
    }

    const uint32_t strings = Count(Next(), 8, "objects");
    const uint32_t resources = Count(Next(), 24, "resources");
    for (uint32_t i = 0; i < strings; ++i) {
      ObjectData o;
      o.id = Next();
      if (o.id >= object_count_ || !owned_[o.id]) Fail("object data for an object no parameter holds");
      o.bytes = Blob();
      CheckObjectData(owner_kind_[o.id], o.bytes);
      file.objects.push_back(std::move(o));
    }
    for (uint32_t i = 0; i < resources; ++i) {
      Resource r;
      r.technique = Next();
      r.index = Next();
      r.element = Next();
      r.state = Next();
      r.usage = Next();
      r.bytes = Blob();
      CheckResource(file, r);
      file.resources.push_back(std::move(r));
    }
    file.trailing_bytes = size_ - pos_;
    return file;
  }

 private:
  [[noreturn]] static void Fail(const std::string& why) { throw FormatError(why); }

  // ---- raw access ----
  uint32_t U32(size_t at) const {
    uint32_t v;
    std::memcpy(&v, bytes_ + at, 4);
    return v;
  }
  uint32_t Next() {
    if (size_ - pos_ < 4) Fail("records run past the end");
    const uint32_t v = U32(pos_);
    pos_ += 4;
    return v;
  }
  // A count of records of at least `min_bytes` each, which must fit in what is left.
  uint32_t Count(uint32_t count, size_t min_bytes, const char* what) const {
    if (count > (size_ - pos_) / min_bytes) Fail(std::string("more ") + what + " than the file holds");
    return count;
  }
  // The DWORD at `offset` of the data region.
  uint32_t Data(uint64_t offset) const {
    if (offset + 4 > data_size_) Fail("offset outside the data region");
    return U32(8 + size_t(offset));
  }
  std::vector<uint8_t> Blob() {
    const uint32_t size = Next();
    if (size > size_ - pos_) Fail("object data runs past the end");
    std::vector<uint8_t> b(bytes_ + pos_, bytes_ + pos_ + size);
    const size_t padded = (size_t(size) + 3) & ~size_t(3);
    if (padded > size_ - pos_) Fail("object data padding runs past the end");
    pos_ += padded;
    return b;
  }
  // A name: its length (with the NUL), the characters. Length 0 is no name, which
  // parameters, members and annotations must have (D3DX indexes them by name).
  std::string Name(uint32_t offset, bool required) const {
    const uint32_t length = Data(offset);
    if (length == 0) {
      if (required) Fail("a parameter without a name");
      return "";
    }
    if (length > data_size_ - offset - 4) Fail("name runs past the data region");
    const char* text = reinterpret_cast<const char*>(bytes_ + 8 + offset + 4);
    if (!std::memchr(text, 0, length)) Fail("name without its terminating NUL");
    return std::string(text);
  }

  // ---- types ----
  void CountNodes(uint64_t nodes) {
    nodes_ += nodes;
    if (nodes_ > kMaxNodes) Fail("more parameter elements and members than an effect holds");
  }

  // The nodes D3DX makes for a type: itself, and its elements or members; any count above
  // the bound is the bound plus one.
  static uint64_t Nodes(const Type& t) {
    uint64_t element = 1;
    for (const Type& m : t.members) element = std::min(element + Nodes(m), kMaxNodes + 1);
    if (!t.elements) return element;
    return std::min(1 + uint64_t(t.elements) * element, kMaxNodes + 1);
  }

  // A type record at `*at`; members of a struct follow it inline.
  Type ReadType(uint64_t* at, int depth, bool named) {
    if (depth > kMaxTypeDepth) Fail("struct members nest too deep");
    Type t;
    t.type = Data(*at);
    t.cls = Data(*at + 4);
    t.name = Name(Data(*at + 8), named);
    t.semantic = Name(Data(*at + 12), false);
    t.elements = Data(*at + 16);
    *at += 20;
    switch (t.cls) {
      case kVector:
        t.columns = Data(*at);
        t.rows = Data(*at + 4);
        *at += 8;
        break;
      case kScalar:
      case kMatrixRows:
      case kMatrixColumns:
        t.rows = Data(*at);
        t.columns = Data(*at + 4);
        *at += 8;
        break;
      case kStruct: {
        const uint32_t members = Data(*at);
        *at += 4;
        // Each member's record takes at least 20 bytes of the data region.
        if (members > (data_size_ - *at) / 20 + 1) Fail("more struct members than the data region holds");
        for (uint32_t m = 0; m < members; ++m) t.members.push_back(ReadType(at, depth + 1, true));
        break;
      }
      case kObject: break;
      default: Fail("a type of an unknown class");
    }
    if (t.IsNumeric()) {
      if (t.type != kBool && t.type != kInt && t.type != kFloat) Fail("a number of a type that is no number");
      if (t.rows < 1 || t.rows > 4 || t.columns < 1 || t.columns > 4) Fail("a number of more than 4 x 4");
    } else if (t.cls == kObject) {
      if (t.type < kString || t.type > kVertexShader) Fail("an object of an unknown type");
    } else {
      // D3DX lays structs out by their members' sizes and sets them by type: a struct is
      // of type void and holds numbers only (object sizes differ between 32 and 64 bits).
      if (t.type != kVoid) Fail("a struct of a type other than void");
      for (const Type& m : t.members) {
        if (m.cls == kObject) Fail("a struct member that is an object");
      }
    }
    return t;
  }

  Type TopType(uint32_t offset, bool named) {
    uint64_t at = offset;
    Type t = ReadType(&at, 0, named);
    CountNodes(Nodes(t));
    return t;
  }

  // ---- values ----
  // Objects take one id each, which only they hold.
  uint32_t TakeObject(uint32_t type, uint64_t* at) {
    const uint32_t id = Data(*at);
    *at += 4;
    if (id >= object_count_) Fail("object id out of range");
    if (owned_[id]) Fail("an object id given to two objects");
    owned_[id] = true;
    owner_kind_[id] = type;
    return id;
  }

  // What D3DX reads from `*at` for the objects of a value: an id per string, texture or
  // shader element, and a state list per sampler element.
  void ReadObjects(const Type& t, uint64_t* at, Value* v) {
    if (t.cls != kObject) return;
    for (uint32_t e = 0; e < t.ElementCount(); ++e) {
      if (!t.IsSampler()) {
        v->objects.push_back(TakeObject(t.type, at));
        continue;
      }
      const uint32_t count = Data(*at);
      *at += 4;
      if (count > (data_size_ - *at) / 16) Fail("more sampler states than the data region holds");
      std::vector<State> states;
      for (uint32_t s = 0; s < count; ++s) {
        const uint32_t op = Data(*at), index = Data(*at + 4), type_at = Data(*at + 8), value_at = Data(*at + 12);
        *at += 16;
        states.push_back(ReadState(op, index, type_at, value_at, true));
      }
      v->samplers.push_back(std::move(states));
    }
  }

  Value ReadValue(const Type& t, uint32_t offset) {
    Value v;
    if (t.cls != kObject) {
      const uint64_t dwords = t.ElementCount() * ElementBytes(t) / 4;
      if (dwords > data_size_ / 4) Fail("value runs past the data region");
      v.data.reserve(size_t(dwords));
      for (uint64_t i = 0; i < dwords; ++i) v.data.push_back(Data(offset + 4 * i));
      return v;
    }
    uint64_t at = offset;
    ReadObjects(t, &at, &v);
    return v;
  }

  std::vector<Annotation> ReadAnnotations(uint32_t count) {
    std::vector<Annotation> list;
    for (uint32_t i = 0; i < count; ++i) {
      Annotation a;
      const uint32_t type_at = Next(), value_at = Next();
      a.type = TopType(type_at, true);
      a.value = ReadValue(a.type, value_at);
      list.push_back(std::move(a));
    }
    return list;
  }

  // ---- states ----
  // Whether a value of type `t` is what D3DX reads for a state of this op: it reads a
  // DWORD, a float, a colour, a vector or a matrix from a number, and a pointer from a
  // texture, shader or sampler.
  static const char* Misfit(uint32_t op, uint32_t index, const Type& t) {
    const uint64_t bytes = t.IsNumeric() ? t.ElementCount() * ElementBytes(t) : 0;
    switch (ClassOf(op)) {
      case StateClass::Render:
      case StateClass::TextureStage:
      case StateClass::NPatchMode:
      case StateClass::Fvf:
      case StateClass::LightEnable:
      case StateClass::SamplerState:
      case StateClass::ShaderConstant:
        return t.IsNumeric() ? nullptr : "a state that takes a number given another value";
      case StateClass::Transform:
        return t.IsNumeric() && bytes >= 64 ? nullptr : "a transform state not given a 4 x 4 matrix";
      case StateClass::Material:
        return t.IsNumeric() && bytes >= (op == 131 ? 4u : 16u) ? nullptr : "a material state given too small a value";
      case StateClass::Light: {
        if (index >= kMaxLights) return "a light state of a light above 7";
        const uint64_t need = op >= 133 && op <= 135 ? 16 : op == 136 || op == 137 ? 12 : 4;
        return t.IsNumeric() && bytes >= need ? nullptr : "a light state given too small a value";
      }
      case StateClass::VertexShader:
        return t.cls == kObject && t.type == kVertexShader && !t.elements ? nullptr
                                                                           : "a vertex shader state given another value";
      case StateClass::PixelShader:
        return t.cls == kObject && t.type == kPixelShader && !t.elements ? nullptr
                                                                          : "a pixel shader state given another value";
      case StateClass::Texture:
        return t.IsTexture() && !t.elements ? nullptr : "a texture state given another value";
      case StateClass::SetSampler:
        return t.IsSampler() && !t.elements ? nullptr : "a sampler state given another value";
    }
    return "an unknown state";
  }

  State ReadState(uint32_t op, uint32_t index, uint32_t type_at, uint32_t value_at, bool in_sampler) {
    if (op >= kStateCount) Fail("a state D3DX does not know");
    if (in_sampler && op != kOpTexture && ClassOf(op) != StateClass::SamplerState)
      Fail("a sampler holding a state that is no sampler state");
    State s;
    s.op = op;
    s.index = index;
    s.type = TopType(type_at, false);
    if (const char* why = Misfit(op, index, s.type)) Fail(why);
    s.value = ReadValue(s.type, value_at);
    return s;
  }

  // ---- object data and resources ----
  static void CheckObjectData(uint32_t kind, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (kind == kString) {
      if (!bytes.empty() && !std::memchr(bytes.data(), 0, bytes.size())) Fail("a string without its terminating NUL");
    } else if (kind == kPixelShader || kind == kVertexShader) {
      if (!CheckShaderBytecode(bytes.data(), bytes.size(),
                               kind == kPixelShader ? ShaderKind::Pixel : ShaderKind::Vertex, &why))
        Fail(why);
    }
  }

  // The type of the parameter a state names ("Name", "Name[2]", "Name.member", combined),
  // as D3DX looks it up; false when there is none.
  bool Resolve(const std::string& path, Type* out) const {
    size_t end = path.find_first_of("[.");
    const std::string base = path.substr(0, end);
    const Type* top = nullptr;
    for (const Parameter& p : *parameters_) {
      if (p.type.name == base) {
        top = &p.type;
        break;
      }
    }
    if (!top) return false;
    Type t = *top;
    while (end != std::string::npos) {
      if (path[end] == '[') {
        const size_t close = path.find(']', end);
        if (close == std::string::npos || close == end + 1 || !t.elements) return false;
        uint64_t i = 0;
        for (size_t k = end + 1; k < close; ++k) {
          if (path[k] < '0' || path[k] > '9') return false;
          i = i * 10 + uint64_t(path[k] - '0');
          if (i >= t.elements) return false;
        }
        t.elements = 0;
        end = close + 1 < path.size() ? close + 1 : std::string::npos;
        if (end != std::string::npos && path[end] != '.' && path[end] != '[') return false;
      } else {
        if (t.elements) return false;
        const size_t next = path.find_first_of("[.", end + 1);
        const std::string member = path.substr(end + 1, next == std::string::npos ? next : next - end - 1);
        bool found = false;
        for (const Type& m : t.members) {
          if (!found && m.name == member) {
            Type copy = m;
            t = std::move(copy);
            found = true;
          }
        }
        if (!found) return false;
        end = next;
      }
    }
    *out = std::move(t);
    return true;
  }

  static std::string NameIn(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    if (to <= from || to > bytes.size()) Fail("a state's parameter name outside its data");
    const void* nul = std::memchr(bytes.data() + from, 0, to - from);
    if (!nul) Fail("a state's parameter name without its terminating NUL");
    return std::string(reinterpret_cast<const char*>(bytes.data() + from));
  }

  void CheckResource(EffectFile& file, const Resource& r) {
    const State* state = nullptr;
    if (r.technique == kNone) {
      if (r.index >= file.parameters.size()) Fail("a sampler resource of a parameter that does not exist");
      const Parameter& p = file.parameters[r.index];
      if (!p.type.IsSampler()) Fail("a sampler resource of a parameter that is no sampler");
      // D3DX takes the parameter itself when no element is named: an array of samplers
      // has no states of its own.
      size_t element = 0;
      if (p.type.elements) {
        if (r.element == kNone || r.element >= p.type.elements)
          Fail("a sampler resource of an element that does not exist");
        element = r.element;
      }
      if (element >= p.value.samplers.size() || r.state >= p.value.samplers[element].size())
        Fail("a sampler resource of a state that does not exist");
      state = &p.value.samplers[element][r.state];
    } else {
      if (r.technique >= file.techniques.size() || r.index >= file.techniques[r.technique].passes.size() ||
          r.state >= file.techniques[r.technique].passes[r.index].states.size())
        Fail("a pass resource of a state that does not exist");
      state = &file.techniques[r.technique].passes[r.index].states[r.state];
    }
    // D3DX keeps the resource's data in the state's object: its own, or object 0 for a
    // state whose value is a number, an array or a sampler.
    const bool own_object = state->type.cls == kObject && !state->type.elements && !state->type.IsSampler();
    const uint32_t object = own_object ? state->value.objects.at(0) : 0;
    if (object >= object_count_) Fail("a resource for an object out of range");

    std::string why;
    switch (r.usage) {
      case 0:
        if (state->type.IsShader() && !state->type.elements) {
          const ShaderKind kind = state->type.type == kPixelShader ? ShaderKind::Pixel : ShaderKind::Vertex;
          if (!CheckShaderBytecode(r.bytes.data(), r.bytes.size(), kind, &why)) Fail(why);
        } else if (state->type.IsNumeric() || (state->type.cls == kObject && state->type.type == kString)) {
          if (!CheckExpressionBytecode(r.bytes.data(), r.bytes.size(), &why)) Fail(why);
        } else {
          Fail("inline data for a state that takes none");
        }
        return;
      case 1: {
        Type target;
        if (!Resolve(NameIn(r.bytes, 0, r.bytes.size()), &target)) Fail("a state naming a parameter that does not exist");
        if (const char* misfit = Misfit(state->op, state->index, target)) Fail(misfit);
        return;
      }
      case 2: {
        // An array selector: the name's size, the name, a DWORD, then the expression that
        // computes the element.
        if (r.bytes.size() < 4) Fail("an array selector without its name");
        uint32_t name_size;
        std::memcpy(&name_size, r.bytes.data(), 4);
        if (name_size < 5 || name_size > r.bytes.size() - 4) Fail("an array selector's name outside its data");
        Type element;
        if (!Resolve(NameIn(r.bytes, 4, name_size), &element) || !element.elements)
          Fail("an array selector naming no array");
        element.elements = 0;
        if (const char* misfit = Misfit(state->op, state->index, element)) Fail(misfit);
        const size_t from = size_t(name_size) + 4;
        if (!CheckExpressionBytecode(r.bytes.data() + from, r.bytes.size() - from, &why)) Fail(why);
        return;
      }
      default: Fail("a resource of an unknown use");
    }
  }

  const uint8_t* bytes_;
  size_t size_;
  uint32_t data_size_ = 0;
  size_t pos_ = 0;
  uint32_t object_count_ = 0;
  uint64_t nodes_ = 0;
  std::vector<bool> owned_;
  std::vector<uint32_t> owner_kind_;
  const std::vector<Parameter>* parameters_ = nullptr;
};

}  // namespace

EffectFile ReadEffectFile(const uint8_t* bytes, size_t size) { return Reader(bytes, size).Read(); }

bool CheckEffectFile(const uint8_t* bytes, size_t size, std::string* reason) {
  try {
    ReadEffectFile(bytes, size);
    return true;
  } catch (const FormatError& e) {
    if (reason) *reason = e.what();
  } catch (const std::bad_alloc&) {
    if (reason) *reason = "out of memory";
  }
  return false;
}

}  // namespace zv::fxfile
