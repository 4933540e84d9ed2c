/*
 * Rebuilds the compiler's Effect from the bytes of a compiled effect file. ReadEffect lets
 * `fxfile::ReadEffectFile` decode the bytes, then ModelReader copies the records into the model:
 * parameters first, then techniques with their passes and states, and last the resources, which
 * fill in states that were left as null objects. Constructs outside the compiler's own conventions
 * are refused, and format errors and out-of-range indices leave as ReadError too.
 */
#include "effect_reader.h"

#include <cstring>
#include <map>
#include <string>

#include "resources/core/effect_file.h"

namespace zv::fx {
namespace {

// The player's bounded reader checks the bytes; this turns what it read into the
// compiler's model, for the constructs the compiler writes, and holds the file to the
// conventions of the compiler's writer.
class ModelReader {
 public:
  explicit ModelReader(const fxfile::EffectFile& file) : file_(file) {
    // The map points into `file`, so the decoded file must outlive the reader. If an id occurs
    // twice, the later object wins.
    for (const fxfile::ObjectData& o : file.objects) objects_[o.id] = &o.bytes;
  }

  Effect Convert() {
    Effect effect;
    uint32_t slots = 0;
    for (const fxfile::Parameter& p : file_.parameters) {
      Parameter out;
      out.type = Desc(p.type);
      out.name = p.type.name;
      out.semantic = p.type.semantic;
      out.shared = (p.flags & 1u) != 0;
      out.value = ParameterValue(p);
      // A sampler parameter keeps its states in `sampler`, while its `value` stays a default one.
      // A sampler without an entry makes `at(0)` throw, which ReadEffect turns into a ReadError.
      if (p.type.IsSampler()) out.sampler = States(p.value.samplers.at(0));
      out.annotations = Annotations(p.annotations);
      if (out.type.IsShader()) slots += out.type.ElementCount();
      effect.parameters.push_back(std::move(out));
    }
    for (const fxfile::Technique& t : file_.techniques) {
      Technique tech;
      tech.name = t.name;
      tech.annotations = Annotations(t.annotations);
      for (const fxfile::Pass& p : t.passes) {
        ++slots;
        Pass pass;
        pass.name = p.name;
        pass.annotations = Annotations(p.annotations);
        pass.states = States(p.states);
        tech.passes.push_back(std::move(pass));
      }
      effect.techniques.push_back(std::move(tech));
    }
    // The file's count must equal one slot per pass plus the element count of each shader
    // parameter: two passes and one shader parameter of one element need 3.
    if (file_.shader_slots != slots) throw ReadError("shader slot count does not match");
    if (file_.trailing_bytes) throw ReadError("bytes after the last record");
    // Resources name their target by index, so every parameter and technique has to be in place
    // before the first is attached.
    for (const fxfile::Resource& r : file_.resources) Attach(effect, r);
    return effect;
  }

 private:
  static TypeDesc Desc(const fxfile::Type& t) {
    if (t.cls == fxfile::kStruct) throw ReadError("a struct, which the compiler does not write");
    if (t.cls == fxfile::kObject && t.elements) throw ReadError("an array of objects, which the compiler does not write");
    TypeDesc d;
    // The casts rely on the model's enums using the same numbers as the file's.
    d.type = static_cast<ParamType>(t.type);
    d.cls = static_cast<ParamClass>(t.cls);
    // Objects have no dimensions of their own, so they get 1 by 1 whatever the record holds.
    d.rows = t.cls == fxfile::kObject ? 1 : t.rows;
    d.columns = t.cls == fxfile::kObject ? 1 : t.columns;
    d.elements = t.elements;
    return d;
  }

  const std::vector<uint8_t>* ObjectBytes(uint32_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
  }

  // The bounded reader has checked that names and strings hold their NUL.
  static std::string Text(const std::vector<uint8_t>& b) {
    // Building from the pointer stops at the first NUL, which drops the terminator and whatever
    // follows it. An empty vector holds no NUL and is handled apart.
    return b.empty() ? std::string() : std::string(reinterpret_cast<const char*>(b.data()));
  }
  static std::vector<uint32_t> Code(const std::vector<uint8_t>& b) {
    // Only whole dwords are taken: 10 bytes give 2. The copy by `memcpy` needs no alignment of the
    // source bytes.
    std::vector<uint32_t> code(b.size() / 4);
    if (!code.empty()) std::memcpy(code.data(), b.data(), code.size() * 4);
    return code;
  }

  Value ObjectValue(const fxfile::Type& t, const fxfile::Value& v) const {
    Value out;
    // Only the first object id is used. With no id, or one missing from the table, a string
    // becomes empty text and a shader a null object.
    const std::vector<uint8_t>* bytes = v.objects.empty() ? nullptr : ObjectBytes(v.objects[0]);
    if (t.type == fxfile::kString) {
      out.kind = Value::Kind::String;
      if (bytes) out.text = Text(*bytes);
    } else if (t.IsShader()) {
      out.kind = bytes ? Value::Kind::Shader : Value::Kind::NullObject;
      if (bytes) out.shader.bytecode = Code(*bytes);
    } else {
      out.kind = Value::Kind::NullObject;
    }
    return out;
  }

  Value ParameterValue(const fxfile::Parameter& p) const {
    if (p.type.IsNumeric()) {
      Value v;
      v.kind = Value::Kind::Numeric;
      v.dwords = p.value.data;
      return v;
    }
    // Convert fills in a sampler's states itself, and a texture parameter carries no content into
    // the model.
    if (p.type.IsSampler() || p.type.IsTexture()) return Value{};
    return ObjectValue(p.type, p.value);
  }

  std::vector<Annotation> Annotations(const std::vector<fxfile::Annotation>& list) const {
    std::vector<Annotation> out;
    for (const fxfile::Annotation& a : list) {
      Annotation n;
      n.type = Desc(a.type);
      n.name = a.type.name;
      if (a.type.IsNumeric()) {
        n.value.kind = Value::Kind::Numeric;
        n.value.dwords = a.value.data;
      } else if (a.type.type == fxfile::kString) {
        n.value = ObjectValue(a.type, a.value);
      } else {
        throw ReadError("an annotation that is no number or string, which the compiler does not write");
      }
      out.push_back(std::move(n));
    }
    return out;
  }

  std::vector<StateAssignment> States(const std::vector<fxfile::State>& list) const {
    std::vector<StateAssignment> out;
    for (const fxfile::State& s : list) {
      StateAssignment st;
      st.op = s.op;
      st.index = s.index;
      st.type = Desc(s.type);
      if (s.type.IsNumeric()) {
        st.value.kind = Value::Kind::Numeric;
        st.value.dwords = s.value.data;
      } else {
        st.value.kind = Value::Kind::NullObject;  // until a resource gives it content
      }
      out.push_back(std::move(st));
    }
    return out;
  }

  // Gives a state made by States its content. Without a technique, `index` picks a parameter and
  // `state` one of its sampler states; otherwise `index` picks a pass of the technique. The `at`
  // calls catch indices beyond the model.
  void Attach(Effect& effect, const fxfile::Resource& r) const {
    StateAssignment* st = nullptr;
    if (r.technique == 0xFFFFFFFFu) {
      if (r.element != 0xFFFFFFFFu) throw ReadError("a sampler resource of an array element");
      st = &effect.parameters.at(r.index).sampler.at(r.state);
    } else {
      st = &effect.techniques.at(r.technique).passes.at(r.index).states.at(r.state);
    }
    // An attached resource changes the kind to Reference or Shader, so a second one for the same
    // state stops here, as does one aimed at a numeric state.
    if (st->value.kind != Value::Kind::NullObject) throw ReadError("two resources for one state");
    // Usage 1 stores the bytes as the text of a reference, for any object state; usage 0 is
    // accepted only as the bytecode of a shader state.
    if (r.usage == 1) {
      st->value.kind = Value::Kind::Reference;
      st->value.text = Text(r.bytes);
    } else if (r.usage == 0 && st->type.IsShader()) {
      st->value.kind = Value::Kind::Shader;
      st->value.shader.bytecode = Code(r.bytes);
    } else {
      throw ReadError("a resource the compiler does not write");
    }
  }

  const fxfile::EffectFile& file_;
  std::map<uint32_t, const std::vector<uint8_t>*> objects_;
};

}  // namespace

Effect ReadEffect(const std::vector<uint8_t>& bytes) {
  try {
    // `file` lives until Convert has returned, which is as long as the reader's pointers into it
    // are used; the Effect holds its own copies.
    const fxfile::EffectFile file = fxfile::ReadEffectFile(bytes.data(), bytes.size());
    return ModelReader(file).Convert();
  } catch (const fxfile::FormatError& e) {
    throw ReadError(e.what());
  } catch (const std::out_of_range&) {
    throw ReadError("a record the compiler does not write");
  }
}

}  // namespace zv::fx
