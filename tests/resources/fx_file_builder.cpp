/*
 * Turns an effect described by plain structs into the bytes of an fx_2_0 file, and builds the
 * sample effect that the tests read, damage and load. Writer fills two streams, a data region of
 * names, types and values and a record stream that points into it by byte offset, and joins them
 * behind a short header. Further helpers assemble shaders and expressions as DWORD tokens, which
 * enter the effect as bytes of its objects and resources. List lengths are derived while writing,
 * but ids, flags, shader slots and the object count are written as given, so an inconsistent
 * effect can be produced on purpose.
 */
#include "fx_file_builder.h"

#include <cstring>

namespace zv::test::fxraw {
namespace {

// Serialises one effect. Write replaces the records but not the data region, so an instance serves
// a single call, as the free Write function uses it.
class Writer {
 public:
  // With this DWORD in place the first real entry starts at offset 4, which leaves 0 free to mean
  // an empty name.
  Writer() { data_.push_back(0); }  // offset 0 names nothing

  // Walks the effect in file order. Anything a record points to goes into data_ first and yields
  // an offset, and the record with those offsets follows in records_.
  std::vector<uint8_t> Write(const RawEffect& e) {
    records_ = {static_cast<uint32_t>(e.parameters.size()), static_cast<uint32_t>(e.techniques.size()),
                e.shader_slots, e.object_count};
    for (const RawParameter& p : e.parameters) {
      const uint32_t type_at = Type(p.type);
      const uint32_t value_at = Value(p.value);
      // The annotation count closes the parameter's record and the annotations follow at once, so
      // nothing else may be appended to records_ between the two.
      records_.insert(records_.end(), {type_at, value_at, p.flags, static_cast<uint32_t>(p.annotations.size())});
      Annotations(p.annotations);
    }
    for (const RawTechnique& t : e.techniques) {
      // Name appends only to data_, so calling it while this record is being put together does not
      // disturb records_.
      records_.insert(records_.end(), {Name(t.name), static_cast<uint32_t>(t.annotations.size()),
                                       static_cast<uint32_t>(t.passes.size())});
      Annotations(t.annotations);
      for (const RawPass& pass : t.passes) {
        records_.insert(records_.end(), {Name(pass.name), static_cast<uint32_t>(pass.annotations.size()),
                                         static_cast<uint32_t>(pass.states.size())});
        Annotations(pass.annotations);
        for (const RawState& s : pass.states) {
          const uint32_t type_at = Type(s.type);
          const uint32_t value_at = Value(s.value);
          records_.insert(records_.end(), {s.op, s.index, type_at, value_at});
        }
      }
    }
    // Both counts stand together ahead of the two lists; writing each count before its own list
    // would break the layout.
    records_.push_back(static_cast<uint32_t>(e.objects.size()));
    records_.push_back(static_cast<uint32_t>(e.resources.size()));
    for (const RawObject& o : e.objects) {
      records_.push_back(o.id);
      Blob(&records_, o.bytes);
    }
    for (const RawResource& r : e.resources) {
      records_.insert(records_.end(), {r.technique, r.index, r.element, r.state, r.usage});
      Blob(&records_, r.bytes);
    }
    // The second DWORD is the size of the data region in bytes, which is also how the start of the
    // record stream is found: 8 plus that size.
    std::vector<uint32_t> all = {0xFEFF0901u, static_cast<uint32_t>(data_.size() * 4)};
    all.insert(all.end(), data_.begin(), data_.end());
    all.insert(all.end(), records_.begin(), records_.end());
    return Bytes(all);
  }

 private:
  // Offset in bytes, from the start of the data region, of the next DWORD to be appended. Take it
  // after nested data has been written and just before the entry itself.
  uint32_t Here() const { return static_cast<uint32_t>(data_.size() * 4); }

  // Stores the exact byte count and then the bytes, padded with zeros to whole DWORDs. "label"
  // with its NUL is 6 bytes: the DWORD 6 and two DWORDs of text. Empty input leaves just a 0.
  static void Blob(std::vector<uint32_t>* into, const std::vector<uint8_t>& bytes) {
    into->push_back(static_cast<uint32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); i += 4) {
      uint32_t v = 0;
      std::memcpy(&v, &bytes[i], std::min<size_t>(4, bytes.size() - i));
      into->push_back(v);
    }
  }

  // The offset returned is that of the length DWORD, not of the first character. Equal names are
  // stored again each time.
  uint32_t Name(const std::string& s) {
    if (s.empty()) return 0;
    const uint32_t at = Here();
    Blob(&data_, Text(s));
    return at;
  }

  // Names of a type and of all its members first, then the records, contiguous.
  void Names(const RawType& t, std::vector<std::pair<uint32_t, uint32_t>>* out) {
    // Visits the type before its members, the order in which Record takes the offsets back; the
    // two walks must stay the same.
    out->push_back({Name(t.name), Name(t.semantic)});
    for (const RawType& m : t.members) Names(m, out);
  }
  void Record(const RawType& t, const std::vector<std::pair<uint32_t, uint32_t>>& names, size_t* next) {
    // The shared counter runs on through the recursion, so each type of the tree gets its own
    // pair. Writing a name here instead would put text between the member records.
    const auto [name, semantic] = names[(*next)++];
    data_.insert(data_.end(), {t.type, t.cls, name, semantic, t.elements});
    // Class 1, a vector, stores its columns before its rows, while classes 0, 2 and 3 store rows
    // first. Class 4 has neither, and a struct has a member count followed by its members'
    // records.
    if (t.cls == 1) {
      data_.insert(data_.end(), {t.columns, t.rows});
    } else if (t.cls <= 3) {
      data_.insert(data_.end(), {t.rows, t.columns});
    } else if (t.cls == 5) {
      data_.push_back(static_cast<uint32_t>(t.members.size()));
      for (const RawType& m : t.members) Record(m, names, next);
    }
  }
  uint32_t Type(const RawType& t) {
    std::vector<std::pair<uint32_t, uint32_t>> names;
    Names(t, &names);
    // Taken after Names has run; any earlier and the offset would point at the first name instead
    // of the type record.
    const uint32_t at = Here();
    size_t next = 0;
    Record(t, names, &next);
    return at;
  }

  // Plain DWORDs are copied as they are. A sampler is a state count followed by its states, and
  // each state needs a type and a value of its own, so those go to data_ first while the state
  // records wait in a local list. An empty value writes nothing, and its offset is that of
  // whatever comes next.
  uint32_t Value(const RawValue& v) {
    std::vector<uint32_t> records;
    for (const std::vector<RawState>& states : v.samplers) {
      records.push_back(static_cast<uint32_t>(states.size()));
      for (const RawState& s : states) {
        const uint32_t type_at = Type(s.type);
        const uint32_t value_at = Value(s.value);
        records.insert(records.end(), {s.op, s.index, type_at, value_at});
      }
    }
    const uint32_t at = Here();
    data_.insert(data_.end(), v.dwords.begin(), v.dwords.end());
    data_.insert(data_.end(), records.begin(), records.end());
    return at;
  }

  // Appends to records_ directly and writes no count, so the caller must have just written the
  // owner's record with the count in it.
  void Annotations(const std::vector<RawAnnotation>& list) {
    for (const RawAnnotation& a : list) {
      const uint32_t type_at = Type(a.type);
      const uint32_t value_at = Value(a.value);
      records_.insert(records_.end(), {type_at, value_at});
    }
  }

  // The data region, in DWORDs; offsets into it are in bytes.
  std::vector<uint32_t> data_;
  // The record stream that follows the data region.
  std::vector<uint32_t> records_;
};

void Append(std::vector<uint32_t>* out, const std::vector<uint32_t>& more) {
  out->insert(out->end(), more.begin(), more.end());
}

// The upper half of the token counts the tag and the payload but not the token itself: 26 DWORDs
// of payload give 27, or 0x001BFFFE.
std::vector<uint32_t> Comment(uint32_t tag, const std::vector<uint32_t>& payload) {
  std::vector<uint32_t> c = {0xFFFEu | (static_cast<uint32_t>(payload.size() + 1) << 16), tag};
  Append(&c, payload);
  return c;
}

std::vector<uint32_t> Doubles(const std::vector<double>& values) {
  std::vector<uint32_t> out;
  // Each double takes two DWORDs in the byte order of the host; on a little-endian one 1.0 becomes
  // 0 and then 0x3FF00000.
  for (double d : values) {
    uint32_t w[2];
    std::memcpy(w, &d, 8);
    out.insert(out.end(), {w[0], w[1]});
  }
  return out;
}

}  // namespace

std::vector<uint8_t> Write(const RawEffect& effect) { return Writer().Write(effect); }

// An element count of 0 marks a type that is no array, here and in the builders below; one row and
// one column make it a scalar.
RawType Scalar(const std::string& name, uint32_t type) { return RawType{type, 0, name, "", 0, 1, 1, {}}; }
RawType Vector(const std::string& name, uint32_t columns, uint32_t type) {
  return RawType{type, 1, name, "", 0, 1, columns, {}};
}
// The class for strings, textures, samplers and shaders. It has no rows or columns, and except for
// samplers its value is one object id per element.
RawType Object(const std::string& name, uint32_t type, uint32_t elements) {
  return RawType{type, 4, name, "", elements, 0, 0, {}};
}
RawValue Dwords(std::vector<uint32_t> dwords) { return RawValue{std::move(dwords), {}}; }
RawParameter Param(RawType type, RawValue value) { return RawParameter{std::move(type), std::move(value), 0, {}}; }

// Copies the bit pattern where a cast would convert the number: 1.0f becomes 0x3F800000, not 1.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& dwords) {
  std::vector<uint8_t> b(dwords.size() * 4);
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!b.empty()) std::memcpy(b.data(), dwords.data(), b.size());
  return b;
}

// The NUL is part of the result and so of the length that Blob stores.
std::vector<uint8_t> Text(const std::string& text) {
  std::vector<uint8_t> b(text.begin(), text.end());
  b.push_back(0);
  return b;
}

// The value is the raw DWORD, so a float has to come through FloatBits and be given a matching
// type.
RawState NumberState(uint32_t op, uint32_t value, uint32_t type, uint32_t index) {
  return RawState{op, index, Scalar("", type), Dwords({value})};
}

RawState ObjectState(uint32_t op, uint32_t type, uint32_t id, uint32_t index) {
  return RawState{op, index, Object("", type), Dwords({id})};
}

std::vector<uint32_t> CtabComment(uint32_t version, const std::vector<CtabConstant>& constants) {
  // Header, the 20-byte records, then per constant its name and 16-byte type, then the
  // creator and target; offsets from the first byte after the tag.
  std::vector<uint8_t> t(28 + 20 * constants.size(), 0);
  // Both writers index t afresh on each call, so they stay valid when appending a string or type
  // moves its storage.
  auto put32 = [&t](size_t at, uint32_t v) { std::memcpy(&t[at], &v, 4); };
  auto put16 = [&t](size_t at, uint16_t v) { std::memcpy(&t[at], &v, 2); };
  // Padding keeps the next entry on a DWORD boundary and the finished table a multiple of 4 bytes,
  // which the conversion to words at the end relies on.
  auto string = [&t](const std::string& s) {
    const uint32_t at = static_cast<uint32_t>(t.size());
    t.insert(t.end(), s.begin(), s.end());
    t.push_back(0);
    while (t.size() % 4) t.push_back(0);
    return at;
  };
  put32(0, 28);
  put32(8, version);
  put32(12, static_cast<uint32_t>(constants.size()));
  put32(16, 28);
  // For one constant "Color" the record is at 28, the name at 48 and the type at 56; the creator
  // follows at 72 and the target at 96, 104 bytes altogether.
  for (size_t i = 0; i < constants.size(); ++i) {
    const CtabConstant& c = constants[i];
    const size_t r = 28 + 20 * i;
    // The name is appended before put32 takes an address, since arguments are evaluated before the
    // call. The record stores where it landed.
    put32(r, string(c.name));
    put16(r + 4, c.register_set);
    put16(r + 6, c.register_index);
    put16(r + 8, c.register_count);
    const size_t type = t.size();
    t.resize(type + 16, 0);
    put16(type, c.cls);
    put16(type + 2, c.type);
    put16(type + 4, c.rows);
    put16(type + 6, c.columns);
    // One element. The rest of the 16 bytes stays zero: the constant is no struct and has no
    // members.
    put16(type + 8, 1);
    put32(r + 12, static_cast<uint32_t>(type));
  }
  put32(4, string("hand-made test table"));
  put32(24, string((version >> 16) == 0xFFFF ? "ps_2_0" : "vs_2_0"));
  std::vector<uint32_t> words(t.size() / 4);
  std::memcpy(words.data(), t.data(), t.size());
  return Comment(0x42415443u, words);
}

std::vector<uint32_t> PixelShaderReadingC0(const std::string& constant, uint16_t cls, uint16_t columns) {
  // The instructions are the same for any constant name; only the table tells two such shaders
  // apart. That is enough for a test to see which of them was bound.
  std::vector<uint32_t> code = {0xFFFF0200u};
  Append(&code, CtabComment(0xFFFF0200u, {{constant, 2, 0, 1, cls, 3, 1, columns}}));
  Append(&code, {0x02000001u, 0x800F0800u, 0xA0E40000u,  // mov oC0, c0
                 0x0000FFFFu});
  return code;
}

std::vector<uint32_t> PassThroughVertexShader() {
  std::vector<uint32_t> code = {0xFFFE0200u};
  Append(&code, CtabComment(0xFFFE0200u, {}));
  Append(&code, {0x0200001Fu, 0x80000000u, 0x900F0000u,  // dcl_position v0
                 0x02000001u, 0xC00F0000u, 0x90E40000u,  // mov oPos, v0
                 0x0000FFFFu});
  return code;
}

// mov oc0.x, <input>: one instruction of one component.
static std::vector<uint32_t> MoveExpression(const std::vector<uint32_t>& ctab, const std::vector<double>& literals,
                                            uint32_t table, uint32_t offset) {
  // The parts follow in a fixed order: version, constant table, literals, code, end token. Tests
  // damage an expression by counting from either end, so a change here moves their positions. The
  // table and offset say where the input is read from.
  std::vector<uint32_t> code = {0x46580200u};
  Append(&code, ctab);
  std::vector<uint32_t> clit = {static_cast<uint32_t>(literals.size())};
  Append(&clit, Doubles(literals));
  Append(&code, Comment(0x54494C43u, clit));
  Append(&code, Comment(0x434C5846u, {1, 0x10000001u, 1, 0, table, offset, 0, 4, 0}));
  code.push_back(0x0000FFFFu);
  return code;
}

std::vector<uint32_t> LiteralExpression(double value) {
  // Table 1 is the literals. Four are stored though only the first is read, so offsets 0 to 3
  // exist and 4 is the first that does not.
  return MoveExpression(CtabComment(0x46580200u, {}), {value, 0, 0, 0}, 1, 0);
}

std::vector<uint32_t> ConstantExpression(const std::string& input) {
  // Table 2 is the constants, and offset 0 matches register 0 that the table gives to the named
  // parameter. The literal section is still written, with a count of 0.
  return MoveExpression(CtabComment(0x46580200u, {{input, 2, 0, 1, 0, 3, 1, 1}}), {}, 2, 0);
}

}  // namespace zv::test::fxraw

namespace zv::test::fxraw {

// The positions of parameters, states and objects are part of the contract: resources refer to
// them by number and tests edit them by index.
RawEffect EveryFormatConstruct() {
  RawEffect e;
  // Three floats and one float, 16 bytes per light.
  const RawType light{0, 5, "Light", "", 0, 0, 0, {Vector("dir", 3), Scalar("power")}};
  RawType lights = light;
  lights.name = "Lights";
  lights.elements = 2;
  RawType steps = Scalar("Steps", 2);
  steps.elements = 3;

  RawParameter color = Param(Vector("Color", 4), Dwords({FloatBits(1), FloatBits(0.5f), FloatBits(0.25f), FloatBits(1)}));
  color.annotations = {{Object("UIName", 4), Dwords({kIdUiName})},
                       {Vector("Default", 4), Dwords({0, 0, 0, FloatBits(1)})},
                       {steps, Dwords({1, 2, 3})},
                       {Scalar("Visible", 1), Dwords({1})}};
  e.parameters = {
      color,
      Param(light, Dwords({FloatBits(0), FloatBits(-1), FloatBits(0), FloatBits(2)})),
      Param(lights, Dwords({0, 0, FloatBits(1), FloatBits(1), FloatBits(1), 0, 0, FloatBits(0.5f)})),
      Param(Object("Tex", 7), Dwords({kIdTex})),
      Param(Object("Textures", 7, 2), Dwords({kIdTextures, kIdTextures + 1})),
      Param(Object("Label", 4), Dwords({kIdLabel})),
      Param(Object("PS", 15), Dwords({kIdPs})),
      Param(Object("Shaders", 15, 2), Dwords({kIdShaders, kIdShaders + 1})),
      Param(Scalar("Index"), Dwords({FloatBits(0)})),
  };
  RawParameter samp = Param(Object("Samp", 12), {});
  // A sampler's value is its states, not an object id. The texture state holds an id, and a
  // resource further down names the texture behind it.
  samp.value.samplers = {{ObjectState(164, 7, kIdSampTexture, 0x100), NumberState(170, 2, 2, 0x100)}};
  RawParameter samps = Param(Object("Samps", 12, 2), {});
  samps.value.samplers = {{ObjectState(164, 7, kIdSampsTextures, 0x100), NumberState(165, 3, 2, 0x100)},
                          {ObjectState(164, 7, kIdSampsTextures + 1, 0x100), NumberState(165, 1, 2, 0x100)}};
  e.parameters.push_back(samp);
  e.parameters.push_back(samps);

  RawState set_sampler{178, 0, Object("", 12), {}};
  // One sampler without states, written as a single count of 0; the resource of this state names
  // "Samp", which has them.
  set_sampler.value.samplers = {{}};
  RawType world{3, 2, "", "", 0, 4, 4, {}};
  std::vector<uint32_t> identity(16, 0);
  // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15.
  for (int i = 0; i < 4; ++i) identity[size_t(i) * 5] = FloatBits(1);
  RawPass main{"P0", {}, {}};
  main.states = {
      NumberState(0, 0),                                    // ZEnable = Index, computed by an expression
      ObjectState(146, 16, kIdInlineVs),                     // VertexShader, inline
      ObjectState(147, 15, kIdPsReference),                  // PixelShader = <PS>
      set_sampler,                                           // Sampler[0] = <Samp>
      {133, 0, Vector("", 4), Dwords({FloatBits(1), FloatBits(1), FloatBits(1), FloatBits(1)})},  // LightDiffuse[0]
      NumberState(131, FloatBits(10), 3),                   // MaterialPower
      {125, 0, world, Dwords(identity)},                    // World transform
      ObjectState(164, 7, kIdStageTexture, 1),               // Texture[1] = <Textures[1]>
      NumberState(132, 1),                                  // LightType[0] = point: a light D3D takes
  };
  e.techniques = {{"Main", {{Scalar("Order", 2), Dwords({1})}}, {main}},
                  {"Select", {}, {{"", {}, {ObjectState(147, 15, kIdSelected)}}}}};
  e.shader_slots = 3 + 2;  // shader elements of the parameters, and the passes
  // Ids run from 0 to one below this count, so the count itself is the first id out of range.
  e.object_count = kSampleObjects;
  // Data is listed for strings and for shaders that parameters hold. Textures have ids but no data
  // here, and what the states hold comes through the resources.
  e.objects = {
      {kIdUiName, Text("Colour of the light")},
      {kIdLabel, Text("label")},
      {kIdPs, Bytes(PixelShaderReadingC0("Color"))},
      {kIdShaders, Bytes(PixelShaderReadingC0("Color"))},
      {kIdShaders + 1, Bytes(PixelShaderReadingC0("Index", 0, 1))},
  };
  const uint32_t none = 0xFFFFFFFFu;
  std::vector<uint8_t> selector;
  {
    const std::vector<uint8_t> name = Text("Shaders");
    // The length counts itself and the padded name: "Shaders" with its NUL is 8 bytes, so 12. The
    // index expression comes after one more DWORD.
    std::vector<uint32_t> head = {static_cast<uint32_t>(4 + ((name.size() + 3) & ~size_t(3)))};
    selector = Bytes(head);
    selector.insert(selector.end(), name.begin(), name.end());
    selector.resize(head[0], 0);
    const std::vector<uint8_t> unknown = Bytes({0});
    selector.insert(selector.end(), unknown.begin(), unknown.end());
    const std::vector<uint8_t> expression = Bytes(ConstantExpression("Index"));
    selector.insert(selector.end(), expression.begin(), expression.end());
  }
  // Fields are technique, index, element, state and usage. A sampler's resource has no technique
  // and its index is the parameter; for a pass the index is the pass. Usage 0 carries a shader or
  // expression, 1 the name of a parameter, 2 an array with the expression that selects from it.
  // States not listed keep the value stored with them.
  e.resources = {
      {none, kParamSamp, none, 0, 1, Text("Tex")},
      {none, kParamSamps, 0, 0, 1, Text("Textures[0]")},
      {none, kParamSamps, 1, 0, 1, Text("Textures[1]")},
      {0, 0, none, 0, 0, Bytes(ConstantExpression("Index"))},
      {0, 0, none, 1, 0, Bytes(PassThroughVertexShader())},
      {0, 0, none, 2, 1, Text("PS")},
      {0, 0, none, 3, 1, Text("Samp")},
      {0, 0, none, 7, 1, Text("Textures[1]")},
      {1, 0, none, 0, 2, selector},
  };
  return e;
}

}  // namespace zv::test::fxraw
