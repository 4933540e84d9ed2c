#include "effect_reader.h"

#include <cstring>
#include <map>
#include <string>

#include "effect_writer.h"

namespace zv::fx {
namespace {

class EffectReader {
 public:
  explicit EffectReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  Effect Read() {
    if (bytes_.size() < 8 || U32At(0) != kEffectTag) throw ReadError("not an fx_2_0 effect");
    data_size_ = U32At(4);
    if (data_size_ % 4 || data_size_ > bytes_.size() - 8) throw ReadError("data region runs past the end");
    if (data_size_ < 4 || Data(0) != 0) throw ReadError("data region does not start with a zero DWORD");
    pos_ = 8 + data_size_;

    Effect effect;
    const uint32_t param_count = Next();
    const uint32_t technique_count = Next();
    shader_slots_ = Next();
    object_count_ = Next();
    CheckCount(param_count, 16);
    CheckCount(technique_count, 12);
    for (uint32_t i = 0; i < param_count; ++i) {
      Parameter p;
      const uint32_t type_at = Next();
      const uint32_t value_at = Next();
      p.shared = (Next() & 1u) != 0;
      const uint32_t annotations = Next();
      ReadType(type_at, &p.type, &p.name, &p.semantic);
      if (p.type.IsShader()) expected_slots_ += p.type.ElementCount();
      ReadParameterValue(&p, value_at);
      p.annotations = ReadAnnotations(annotations);
      effect.parameters.push_back(std::move(p));
    }
    for (uint32_t t = 0; t < technique_count; ++t) {
      Technique tech;
      tech.name = Name(Next());
      const uint32_t annotations = Next();
      const uint32_t passes = Next();
      CheckCount(passes, 12);
      tech.annotations = ReadAnnotations(annotations);
      for (uint32_t p = 0; p < passes; ++p) {
        ++expected_slots_;
        Pass pass;
        pass.name = Name(Next());
        const uint32_t pass_annotations = Next();
        const uint32_t states = Next();
        CheckCount(states, 16);
        pass.annotations = ReadAnnotations(pass_annotations);
        for (uint32_t s = 0; s < states; ++s) {
          StateAssignment st;
          st.op = Next();
          st.index = Next();
          const uint32_t st_type = Next();
          const uint32_t st_value = Next();
          ReadStateValue(&st, st_type, st_value);
          pass.states.push_back(std::move(st));
        }
        tech.passes.push_back(std::move(pass));
      }
      effect.techniques.push_back(std::move(tech));
    }
    if (shader_slots_ != expected_slots_) throw ReadError("shader slot count does not match");

    const uint32_t strings = Next();
    const uint32_t resources = Next();
    CheckCount(strings, 8);
    CheckCount(resources, 24);
    std::map<uint32_t, std::vector<uint8_t>> object_data;
    for (uint32_t i = 0; i < strings; ++i) {
      const uint32_t id = CheckId(Next());
      object_data[id] = Blob();
    }
    for (uint32_t i = 0; i < resources; ++i) {
      const uint32_t technique = Next(), index = Next(), element = Next(), state = Next(), usage = Next();
      std::vector<uint8_t> blob = Blob();
      StateAssignment* st = nullptr;
      if (technique == 0xFFFFFFFFu) {
        if (index >= effect.parameters.size() || state >= effect.parameters[index].sampler.size() ||
            element != 0xFFFFFFFFu)
          throw ReadError("sampler resource out of range");
        st = &effect.parameters[index].sampler[state];
      } else {
        if (technique >= effect.techniques.size() || index >= effect.techniques[technique].passes.size() ||
            state >= effect.techniques[technique].passes[index].states.size())
          throw ReadError("pass resource out of range");
        st = &effect.techniques[technique].passes[index].states[state];
      }
      if (st->value.kind != Value::Kind::NullObject) throw ReadError("two resources for one state");
      if (usage == 1) {
        st->value.kind = Value::Kind::Reference;
        st->value.text = Text(blob);
        if (!effect.FindParameter(st->value.text)) throw ReadError("reference to an unknown parameter");
      } else if (usage == 0 && st->type.IsShader()) {
        st->value.kind = Value::Kind::Shader;
        st->value.shader.bytecode = Code(blob);
      } else {
        throw ReadError("unsupported resource usage");
      }
    }
    if (pos_ != bytes_.size()) throw ReadError("bytes after the last record");

    // Object data resolves string and shader parameter values and string annotations, in
    // the order their ids were met.
    size_t next = 0;
    auto resolve = [&](Value* target) {
      const uint32_t id = value_ids_.at(next++);
      auto it = object_data.find(id);
      if (target->kind == Value::Kind::String) {
        target->text = it == object_data.end() ? "" : Text(it->second);
      } else if (it != object_data.end()) {
        target->kind = Value::Kind::Shader;
        target->shader.bytecode = Code(it->second);
      }
    };
    auto resolve_annotations = [&](std::vector<Annotation>& list) {
      for (Annotation& a : list) {
        if (a.value.kind == Value::Kind::String) resolve(&a.value);
      }
    };
    for (Parameter& p : effect.parameters) {
      if (p.type.type == ParamType::String || p.type.IsShader()) resolve(&p.value);
      resolve_annotations(p.annotations);
    }
    for (Technique& t : effect.techniques) {
      resolve_annotations(t.annotations);
      for (Pass& pass : t.passes) resolve_annotations(pass.annotations);
    }
    return effect;
  }

 private:
  uint32_t U32At(size_t at) const {
    if (at + 4 > bytes_.size()) throw ReadError("read past the end");
    uint32_t v;
    std::memcpy(&v, &bytes_[at], 4);
    return v;
  }
  uint32_t Data(uint32_t offset) const {
    if (offset % 4 || offset + 4ull > data_size_) throw ReadError("offset outside the data region");
    return U32At(8 + offset);
  }
  uint32_t Next() {
    const uint32_t v = U32At(pos_);
    pos_ += 4;
    return v;
  }
  void CheckCount(uint32_t count, size_t min_bytes) const {
    if (count > (bytes_.size() - pos_) / min_bytes + 1) throw ReadError("count larger than the file");
  }
  uint32_t CheckId(uint32_t id) const {
    if (id == 0 || id >= object_count_) throw ReadError("object id out of range");
    return id;
  }
  std::vector<uint8_t> Blob() {
    const uint32_t size = Next();
    if (size > bytes_.size() - pos_) throw ReadError("blob runs past the end");
    std::vector<uint8_t> b(bytes_.begin() + static_cast<long>(pos_), bytes_.begin() + static_cast<long>(pos_ + size));
    pos_ += (size + 3) & ~3u;
    if (pos_ > bytes_.size()) throw ReadError("blob padding runs past the end");
    return b;
  }
  static std::string Text(const std::vector<uint8_t>& b) {
    if (b.empty() || b.back() != 0) throw ReadError("string without terminating NUL");
    return std::string(reinterpret_cast<const char*>(b.data()));
  }
  static std::vector<uint32_t> Code(const std::vector<uint8_t>& b) {
    if (b.size() % 4) throw ReadError("shader size is not a multiple of 4");
    std::vector<uint32_t> code(b.size() / 4);
    if (!b.empty()) std::memcpy(code.data(), b.data(), b.size());
    return code;
  }
  std::string Name(uint32_t offset) const {
    if (offset == 0) return "";
    const uint32_t length = Data(offset);
    if (length == 0) return "";
    if (length > data_size_ - offset - 4) throw ReadError("name runs past the data region");
    const size_t at = 8 + offset + 4;
    if (bytes_[at + length - 1] != 0) throw ReadError("name without terminating NUL");
    return std::string(reinterpret_cast<const char*>(&bytes_[at]));
  }

  void ReadType(uint32_t offset, TypeDesc* t, std::string* name, std::string* semantic) const {
    t->type = static_cast<ParamType>(Data(offset));
    t->cls = static_cast<ParamClass>(Data(offset + 4));
    if (static_cast<uint32_t>(t->type) > 16 || static_cast<uint32_t>(t->cls) > 4)
      throw ReadError("unsupported type or class");
    *name = Name(Data(offset + 8));
    *semantic = Name(Data(offset + 12));
    t->elements = Data(offset + 16);
    if (t->cls == ParamClass::Vector) {
      t->columns = Data(offset + 20);
      t->rows = Data(offset + 24);
    } else if (t->cls != ParamClass::Object) {
      t->rows = Data(offset + 20);
      t->columns = Data(offset + 24);
    } else {
      t->rows = t->columns = 1;
    }
    if (t->rows == 0 || t->rows > 4 || t->columns == 0 || t->columns > 4 || t->elements > 65536)
      throw ReadError("type dimensions out of range");
  }

  std::vector<uint32_t> Dwords(uint32_t offset, uint32_t count) const {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < count; ++i) v.push_back(Data(offset + 4 * i));
    return v;
  }

  void ObjectValue(Value* v, uint32_t offset, Value::Kind kind) {
    v->kind = kind;
    value_ids_.push_back(CheckId(Data(offset)));
  }

  void ReadParameterValue(Parameter* p, uint32_t offset) {
    if (p->type.IsNumeric()) {
      p->value.kind = Value::Kind::Numeric;
      p->value.dwords = Dwords(offset, p->type.NumericDwords());
    } else if (p->type.IsSampler()) {
      const uint32_t count = Data(offset);
      if (count > 64) throw ReadError("too many sampler states");
      for (uint32_t s = 0; s < count; ++s) {
        const uint32_t r = offset + 4 + 16 * s;
        StateAssignment st;
        st.op = Data(r);
        st.index = Data(r + 4);
        ReadStateValue(&st, Data(r + 8), Data(r + 12));
        p->sampler.push_back(std::move(st));
      }
    } else if (p->type.type == ParamType::String) {
      ObjectValue(&p->value, offset, Value::Kind::String);
    } else {
      // Textures have no data; shaders get theirs from the object section.
      if (p->type.IsShader()) ObjectValue(&p->value, offset, Value::Kind::NullObject);
      else CheckId(Data(offset));
    }
  }

  void ReadStateValue(StateAssignment* st, uint32_t type_at, uint32_t value_at) {
    std::string name, semantic;
    ReadType(type_at, &st->type, &name, &semantic);
    if (st->type.IsNumeric()) {
      st->value.kind = Value::Kind::Numeric;
      st->value.dwords = Dwords(value_at, st->type.NumericDwords());
    } else if (st->type.IsTexture() || st->type.IsShader()) {
      CheckId(Data(value_at));
      st->value.kind = Value::Kind::NullObject;  // until a resource gives it content
    } else {
      throw ReadError("unsupported state value type");
    }
  }

  std::vector<Annotation> ReadAnnotations(uint32_t count) {
    CheckCount(count, 8);
    std::vector<Annotation> list(count);
    for (Annotation& a : list) {
      const uint32_t type_at = Next();
      const uint32_t value_at = Next();
      std::string semantic;
      ReadType(type_at, &a.type, &a.name, &semantic);
      if (a.type.IsNumeric()) {
        a.value.kind = Value::Kind::Numeric;
        a.value.dwords = Dwords(value_at, a.type.NumericDwords());
      } else if (a.type.type == ParamType::String) {
        a.value.kind = Value::Kind::String;
        value_ids_.push_back(CheckId(Data(value_at)));
      } else {
        throw ReadError("unsupported annotation type");
      }
    }
    return list;
  }

  const std::vector<uint8_t>& bytes_;
  uint32_t data_size_ = 0;
  size_t pos_ = 0;
  uint32_t shader_slots_ = 0, expected_slots_ = 0, object_count_ = 0;
  std::vector<uint32_t> value_ids_;
};

}  // namespace

Effect ReadEffect(const std::vector<uint8_t>& bytes) { return EffectReader(bytes).Read(); }

}  // namespace zv::fx
