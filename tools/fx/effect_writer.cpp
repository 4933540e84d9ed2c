/*
 * Flattens an effect into one byte vector in a single walk over its parameters and then its
 * techniques. Two DWORD streams grow side by side: names, types and values go to the data region,
 * and the records that point at them by offset go to the record stream. String and shader payloads
 * are queued during the walk and object ids are handed out as it goes, so the totals and the
 * payloads can only be written once it is over. One writer serves one call, since the streams are
 * not cleared afterwards.
 */
#include "effect_writer.h"

#include <cstring>
#include <string>

namespace zv::fx {
namespace {

// File layout: tag, size of the data region, the data region (names, type records and
// values, addressed by offset from its start; offset 0 is a zero DWORD meaning "none"),
// then the record stream that the loader reads in order.
class EffectWriter {
 public:
  explicit EffectWriter(const Effect& effect) : effect_(effect) { data_.push_back(0); }

  std::vector<uint8_t> Write() {
    records_.push_back(static_cast<uint32_t>(effect_.parameters.size()));
    records_.push_back(static_cast<uint32_t>(effect_.techniques.size()));
    // These two totals are unknown until the walk ends, so zeros hold their places. Positions are
    // kept instead of pointers because records_ may reallocate as it grows.
    const size_t slots_at = records_.size();
    records_.push_back(0);
    const size_t objects_at = records_.size();
    records_.push_back(0);

    uint32_t shader_slots = 0;
    for (size_t i = 0; i < effect_.parameters.size(); ++i) {
      const Parameter& p = effect_.parameters[i];
      if (p.type.IsShader()) shader_slots += p.type.ElementCount();
      WriteParameter(p, static_cast<uint32_t>(i));
    }
    for (size_t t = 0; t < effect_.techniques.size(); ++t) {
      const Technique& tech = effect_.techniques[t];
      records_.push_back(Name(tech.name));
      records_.push_back(static_cast<uint32_t>(tech.annotations.size()));
      records_.push_back(static_cast<uint32_t>(tech.passes.size()));
      WriteAnnotations(tech.annotations);
      for (size_t p = 0; p < tech.passes.size(); ++p) {
        const Pass& pass = tech.passes[p];
        // Each pass takes one slot on top of those of the shader parameters, whether or not it
        // sets a shader.
        ++shader_slots;
        records_.push_back(Name(pass.name));
        records_.push_back(static_cast<uint32_t>(pass.annotations.size()));
        records_.push_back(static_cast<uint32_t>(pass.states.size()));
        WriteAnnotations(pass.annotations);
        for (size_t s = 0; s < pass.states.size(); ++s) {
          const StateAssignment& state = pass.states[s];
          // The type and the value go to the data region first, and only their offsets enter the
          // four-DWORD state record, so the states of a pass stay contiguous.
          const uint32_t type_at = Type(state.type, "", "");
          const uint32_t value_at = StateValue(state, static_cast<uint32_t>(t), static_cast<uint32_t>(p),
                                               static_cast<uint32_t>(s));
          records_.insert(records_.end(), {state.op, state.index, type_at, value_at});
        }
      }
    }
    records_[slots_at] = shader_slots;
    // Ids start at 1, so this is one more than the last id handed out: after ids 1 to 3 it is 4.
    records_[objects_at] = next_id_;

    records_.push_back(static_cast<uint32_t>(objects_.size()));
    records_.push_back(static_cast<uint32_t>(resources_.size()));
    for (const ObjectData& o : objects_) {
      records_.push_back(o.id);
      Blob(o.bytes);
    }
    for (const Resource& r : resources_) {
      records_.insert(records_.end(), {r.technique, r.index, r.element, r.state, r.usage});
      Blob(r.bytes);
    }

    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v) {
      uint8_t b[4];
      std::memcpy(b, &v, 4);
      out.insert(out.end(), b, b + 4);
    };
    put(kEffectTag);
    put(static_cast<uint32_t>(data_.size() * 4));
    for (uint32_t v : data_) put(v);
    for (uint32_t v : records_) put(v);
    return out;
  }

 private:
  struct ObjectData {
    uint32_t id;
    std::vector<uint8_t> bytes;
  };
  struct Resource {
    uint32_t technique, index, element, state, usage;
    std::vector<uint8_t> bytes;
  };

  static std::vector<uint8_t> TextBytes(const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.push_back(0);
    return b;
  }
  static std::vector<uint8_t> CodeBytes(const std::vector<uint32_t>& code) {
    std::vector<uint8_t> b(code.size() * 4);
    if (!code.empty()) std::memcpy(b.data(), code.data(), b.size());
    return b;
  }

  uint32_t Here() const { return static_cast<uint32_t>(data_.size() * 4); }

  // Size, bytes, zero padding to a DWORD.
  void PackBytes(std::vector<uint32_t>* into, const std::vector<uint8_t>& bytes) {
    // The size stored is the unpadded one: five bytes become the size 5, a full DWORD, and a DWORD
    // with the fifth byte and three zeros.
    into->push_back(static_cast<uint32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); i += 4) {
      uint32_t v = 0;
      std::memcpy(&v, &bytes[i], std::min<size_t>(4, bytes.size() - i));
      into->push_back(v);
    }
  }
  void Blob(const std::vector<uint8_t>& bytes) { PackBytes(&records_, bytes); }

  // The size of a stored name includes its terminating zero, so "ab" is written as size 3 and one
  // DWORD. An empty name takes no room and points at the reserved DWORD at offset 0.
  uint32_t Name(const std::string& s) {
    if (s.empty()) return 0;
    const uint32_t at = Here();
    PackBytes(&data_, TextBytes(s));
    return at;
  }

  // Both names are appended before the record's own offset is taken, otherwise they would land
  // inside the record. The tail depends on the class: a vector of 1 row and 3 columns ends in 3,
  // 1, a matrix of 4 rows and 3 columns ends in 4, 3, and an object has no dimensions at all.
  uint32_t Type(const TypeDesc& t, const std::string& name, const std::string& semantic) {
    const uint32_t name_at = Name(name);
    const uint32_t semantic_at = Name(semantic);
    const uint32_t at = Here();
    data_.insert(data_.end(), {static_cast<uint32_t>(t.type), static_cast<uint32_t>(t.cls), name_at,
                               semantic_at, t.elements});
    if (t.cls == ParamClass::Vector) {
      data_.insert(data_.end(), {t.columns, t.rows});
    } else if (t.cls != ParamClass::Object) {
      data_.insert(data_.end(), {t.rows, t.columns});
    }
    return at;
  }

  uint32_t NewId() { return next_id_++; }

  uint32_t NumericValue(const std::vector<uint32_t>& dwords) {
    const uint32_t at = Here();
    data_.insert(data_.end(), dwords.begin(), dwords.end());
    return at;
  }

  // Object-valued things store one object id per element.
  uint32_t ObjectValue(const std::vector<uint32_t>& ids) { return NumericValue(ids); }

  void WriteAnnotations(const std::vector<Annotation>& list) {
    for (const Annotation& a : list) {
      const uint32_t type_at = Type(a.type, a.name, "");
      uint32_t value_at;
      if (a.type.type == ParamType::String) {
        // The text itself travels in the object list after the records; the value in the data
        // region is only the id that ties the two together.
        const uint32_t id = NewId();
        objects_.push_back({id, TextBytes(a.value.text)});
        value_at = ObjectValue({id});
      } else {
        value_at = NumericValue(a.value.dwords);
      }
      records_.insert(records_.end(), {type_at, value_at});
    }
  }

  // Object-valued states (textures, shaders, references) each get their own object id.
  uint32_t StateValue(const StateAssignment& s, uint32_t technique, uint32_t index, uint32_t state) {
    const uint32_t element = 0xFFFFFFFFu;  // no arrays of samplers or passes here
    switch (s.value.kind) {
      case Value::Kind::Numeric: return NumericValue(s.value.dwords);
      case Value::Kind::Reference: {
        const uint32_t id = NewId();
        // Usage 1 marks a payload that is the zero-terminated text of a reference, while usage 0
        // below marks shader bytecode.
        resources_.push_back({technique, index, element, state, 1, TextBytes(s.value.text)});
        return ObjectValue({id});
      }
      case Value::Kind::Shader: {
        const uint32_t id = NewId();
        resources_.push_back({technique, index, element, state, 0, CodeBytes(s.value.shader.bytecode)});
        return ObjectValue({id});
      }
      case Value::Kind::NullObject:
      default: return ObjectValue({NewId()});  // an object without data: NULL
    }
  }

  void WriteParameter(const Parameter& p, uint32_t index) {
    const uint32_t type_at = Type(p.type, p.name, p.semantic);
    uint32_t value_at;
    if (p.type.IsSampler()) {
      // Writing a state's type and value appends to the data region, so the state records are
      // collected aside. They then follow their count as one unbroken array, and value_at is taken
      // only after the loop.
      std::vector<uint32_t> state_records;
      for (size_t s = 0; s < p.sampler.size(); ++s) {
        const StateAssignment& st = p.sampler[s];
        const uint32_t st_type = Type(st.type, "", "");
        // The all-ones technique marks a state that belongs to a parameter, and index is then the
        // parameter's number instead of a pass number.
        const uint32_t st_value = StateValue(st, 0xFFFFFFFFu, index, static_cast<uint32_t>(s));
        state_records.insert(state_records.end(), {st.op, st.index, st_type, st_value});
      }
      value_at = Here();
      data_.push_back(static_cast<uint32_t>(p.sampler.size()));
      data_.insert(data_.end(), state_records.begin(), state_records.end());
    } else if (p.type.IsNumeric()) {
      value_at = NumericValue(p.value.dwords);
    } else {
      // Only strings and compiled shaders queue data under the id; a texture parameter gets an id
      // with nothing behind it.
      const uint32_t id = NewId();
      if (p.type.type == ParamType::String) objects_.push_back({id, TextBytes(p.value.text)});
      if (p.type.IsShader() && p.value.kind == Value::Kind::Shader)
        objects_.push_back({id, CodeBytes(p.value.shader.bytecode)});
      value_at = ObjectValue({id});
    }
    // The record carries the annotation count and the annotations must follow it directly, because
    // the stream is read in order.
    records_.insert(records_.end(), {type_at, value_at, p.shared ? 1u : 0u,
                                     static_cast<uint32_t>(p.annotations.size())});
    WriteAnnotations(p.annotations);
  }

  const Effect& effect_;
  std::vector<uint32_t> data_;
  std::vector<uint32_t> records_;
  std::vector<ObjectData> objects_;
  std::vector<Resource> resources_;
  uint32_t next_id_ = 1;
};

}  // namespace

std::vector<uint8_t> WriteEffect(const Effect& effect) { return EffectWriter(effect).Write(); }

}  // namespace zv::fx
