/*
 * Turns the assembly text of each shader into bytecode with a constant table placed right behind
 * the version token. The assembled tokens are scanned for c, i, b and s registers, each register
 * is matched to the effect parameter whose range covers it, and the matched parameters become the
 * table's records. A register without a parameter is an error. The reader at the end does the
 * reverse: it finds the table in a finished stream and unpacks it, checking offsets against the
 * comment's size.
 */
#include "shader_assembler.h"

#include <mojoshader.h>

#include <cstring>
#include <algorithm>
#include <set>
#include <memory>

namespace zv::fx {
namespace {

// Register types of a parameter token, and the constant-table register sets.
constexpr uint32_t kRegTypeConst = 2;
constexpr uint32_t kRegTypeConstInt = 7;
constexpr uint32_t kRegTypeSampler = 10;
constexpr uint32_t kRegTypeConstBool = 14;
constexpr uint32_t kRegSetBool = 0;
constexpr uint32_t kRegSetInt4 = 1;
constexpr uint32_t kRegSetFloat4 = 2;
constexpr uint32_t kRegSetSampler = 3;

// The type is split in the token: its low three bits are bits 28 to 30 and its high two are bits
// 11 and 12. For 0xA0E40800 the parts are 2 and 8, which gives 10, a sampler.
uint32_t RegisterType(uint32_t token) { return ((token >> 28) & 0x7) | ((token >> 8) & 0x18); }

// The binding letter of a register type: 'c', 'i', 'b', 's', or 0 for registers that no
// parameter feeds (temporaries, inputs, outputs).
char RegisterSet(uint32_t type) {
  switch (type) {
    case kRegTypeConst: return 'c';
    case kRegTypeConstInt: return 'i';
    case kRegTypeConstBool: return 'b';
    case kRegTypeSampler: return 's';
    default: return 0;
  }
}

struct UsedRegister {
  char set;
  uint32_t index;
  // Orders by letter and then by number, so the set drops repeats and the bindings built from it
  // come out in a fixed order: b, c, i, s.
  bool operator<(const UsedRegister& o) const { return set != o.set ? set < o.set : index < o.index; }
};

// The c, i, b and s registers an assembled shader reads, except constants it defines itself
// (def, defi, defb).
std::set<UsedRegister> UsedRegisters(const std::vector<uint32_t>& code) {
  std::set<UsedRegister> used, defined;
  // Index 0 is the version token, so callers must pass a stream that still starts with one.
  size_t i = 1;
  while (i < code.size()) {
    const uint32_t token = code[i];
    if (token == 0x0000FFFF) break;
    if ((token & 0xFFFF) == 0xFFFE) {
      // A comment keeps its length in the upper 16 bits, and its payload must be skipped whole or
      // it would be taken for instructions.
      i += 1 + (token >> 16);
      continue;
    }
    const uint32_t opcode = token & 0xFFFF;
    // The instruction length sits in bits 24 to 27 and does not count the opcode token itself.
    // This walk relies on it, which is why AssembleOne turns down shader models below 2.
    const uint32_t length = (token >> 24) & 0xF;
    const bool is_def = opcode == 0x51 || opcode == 0x30 || opcode == 0x2F;  // def, defi, defb
    for (uint32_t k = 1; k <= length && i + k < code.size(); ++k) {
      const uint32_t param = code[i + k];
      const char set = RegisterSet(RegisterType(param));
      const uint32_t number = param & 0x7FF;
      if (is_def) {
        // Only the first operand names a register. The values after it could have bits that look
        // like a register token, so the loop stops here.
        if (k == 1 && set) defined.insert({set, number});
        break;  // the rest are immediate values
      }
      if (set) used.insert({set, number});
    }
    i += 1 + length;
  }
  // Definitions are taken out after the whole scan, so it does not matter whether a def comes
  // before or after the uses of its register.
  for (const UsedRegister& d : defined) used.erase(d);
  return used;
}

uint32_t TableRegisterSet(char set) {
  switch (set) {
    case 'b': return kRegSetBool;
    case 'i': return kRegSetInt4;
    case 's': return kRegSetSampler;
    default: return kRegSetFloat4;
  }
}

// Grows the table as bytes and lets earlier fields be filled in once the offsets they hold are
// known.
class ByteWriter {
 public:
  size_t size() const { return bytes_.size(); }
  void U32(uint32_t v) { Append(&v, 4); }
  void U16(uint16_t v) { Append(&v, 2); }
  // Overwrites four bytes that must already have been written; it does not extend the buffer.
  void Put32(size_t at, uint32_t v) { std::memcpy(&bytes_[at], &v, 4); }
  // Returns the offset of the text and then pads to a DWORD, so the next item starts aligned:
  // "ps_2_0" takes 7 bytes with its zero and is padded to 8 when it starts aligned.
  uint32_t String(const std::string& s) {
    const uint32_t at = static_cast<uint32_t>(size());
    Append(s.c_str(), s.size() + 1);
    while (size() % 4) bytes_.push_back(0);
    return at;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void Append(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  std::vector<uint8_t> bytes_;
};

struct Binding {
  const Parameter* param;
  char set;
};

// CTAB layout: 28-byte header, the 20-byte constant records, then for each constant its
// name and 16-byte type record, then the creator and target strings. Offsets count from
// the first byte after the 'CTAB' tag; everything is DWORD aligned.
std::vector<uint32_t> BuildConstantTable(uint32_t version, const std::vector<Binding>& bindings) {
  ByteWriter w;
  w.U32(28);  // header size
  const size_t creator_at = w.size();
  w.U32(0);
  w.U32(version);
  w.U32(static_cast<uint32_t>(bindings.size()));
  w.U32(28);  // the constant records follow the header
  w.U32(0);   // flags
  const size_t target_at = w.size();
  w.U32(0);
  const size_t records_at = w.size();
  for (size_t i = 0; i < bindings.size(); ++i) {
    // Reserves the records as zeros, because they must lie together while the name and type
    // offsets they need are only known later.
    for (int k = 0; k < 5; ++k) w.U32(0);
  }
  for (size_t i = 0; i < bindings.size(); ++i) {
    const Parameter& p = *bindings[i].param;
    const uint32_t name_at = w.String(p.name);
    const uint32_t type_at = static_cast<uint32_t>(w.size());
    w.U16(static_cast<uint16_t>(p.type.cls));
    w.U16(static_cast<uint16_t>(p.type.type));
    w.U16(static_cast<uint16_t>(p.type.rows));
    w.U16(static_cast<uint16_t>(p.type.columns));
    w.U16(static_cast<uint16_t>(p.type.ElementCount()));
    w.U16(0);  // struct members
    w.U32(0);  // member info
    const size_t r = records_at + i * 20;
    w.Put32(r, name_at);
    // The register set is the low WORD and the first register the high one: a float parameter at
    // c5 gives 0x00050002. The index is the parameter's own start, even if the shader only touches
    // a later register of it.
    const uint32_t set_and_index = TableRegisterSet(bindings[i].set) | (p.reg.index << 16);
    w.Put32(r + 4, set_and_index);
    w.Put32(r + 8, RegisterSpan(p.type, bindings[i].set));  // count; the reserved WORD stays 0
    w.Put32(r + 12, type_at);
    w.Put32(r + 16, 0);  // no default value
  }
  // The string is appended before Put32 runs, so the patch writes into the buffer as it stands
  // after any reallocation.
  w.Put32(creator_at, w.String(kCreator));
  // An upper half of 0xFFFF means a pixel shader: 0xFFFF0300 becomes "ps_3_0" and 0xFFFE0200
  // becomes "vs_2_0".
  const bool pixel = (version & 0xFFFF0000u) == 0xFFFF0000u;
  const std::string target = std::string(pixel ? "ps_" : "vs_") + std::to_string((version >> 8) & 0xFF) +
                             "_" + std::to_string(version & 0xFF);
  w.Put32(target_at, w.String(target));

  std::vector<uint32_t> comment;
  // The comment length counts the tag as well: a table of 100 bytes is 25 DWORDs plus 1, so the
  // comment token is 0x001AFFFE.
  const size_t dwords = 1 + w.size() / 4;
  comment.push_back(0xFFFEu | static_cast<uint32_t>(dwords << 16));
  comment.push_back(0x42415443u);  // 'CTAB'
  const auto& bytes = w.bytes();
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t v;
    std::memcpy(&v, &bytes[i], 4);
    comment.push_back(v);
  }
  return comment;
}

void AssembleOne(Shader& shader, const Effect& effect, int line) {
  const LineMap& lines = effect.lines;
  const MOJOSHADER_parseData* data = MOJOSHADER_assemble(
      lines.file.c_str(), shader.source.c_str(), static_cast<unsigned>(shader.source.size()), nullptr, 0,
      nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Frees the parse data on every way out, including an exception. The checks below count on Fail
  // not returning, since data is dereferenced right after the null check.
  std::unique_ptr<const MOJOSHADER_parseData, void (*)(const MOJOSHADER_parseData*)> holder(
      data, MOJOSHADER_freeParseData);
  if (!data) lines.Fail(line, "the shader assembler is out of memory");
  if (data->error_count > 0) {
    const MOJOSHADER_error& e = data->errors[0];
    const int at = e.error_position > 0 ? shader.first_line + e.error_position - 1 : line;
    lines.Fail(at, std::string("shader: ") + (e.error ? e.error : "assembly failed"));
  }
  if (data->output_len < 8 || data->output_len % 4) lines.Fail(line, "shader: empty output");
  std::vector<uint32_t> raw(data->output_len / 4);
  std::memcpy(raw.data(), data->output, data->output_len);
  const uint32_t version = raw[0];
  const uint32_t major = (version >> 8) & 0xFF;
  if (major < 2) lines.Fail(line, "shader: only shader models 2.0 and 3.0 are supported");

  // Drop the assembler's own comments; the CTAB goes right after the version token.
  std::vector<uint32_t> body;
  // A comment's length may carry i past the end, hence the min when the body is copied.
  size_t i = 1;
  while (i < raw.size() && (raw[i] & 0xFFFF) == 0xFFFE) i += 1 + (raw[i] >> 16);
  body.assign(raw.begin() + static_cast<long>(std::min(i, raw.size())), raw.end());

  // UsedRegisters skips the first token, so the version goes back in front of the body.
  std::vector<uint32_t> probe{version};
  probe.insert(probe.end(), body.begin(), body.end());

  std::vector<Binding> bindings;
  for (const UsedRegister& used : UsedRegisters(probe)) {
    const Parameter* bound = nullptr;
    for (const Parameter& p : effect.parameters) {
      // A parameter covers a run of registers: one at c4 that spans 4 answers for c4 to c7. The
      // first match in declaration order wins.
      if (p.reg.set == used.set && used.index >= p.reg.index &&
          used.index < p.reg.index + RegisterSpan(p.type, p.reg.set)) {
        bound = &p;
        break;
      }
    }
    const std::string name = std::string(1, used.set) + std::to_string(used.index);
    if (!bound)
      lines.Fail(line, "shader: register " + name + " is read but no parameter is bound to it (use : register(" +
                           name + "))");
    bool listed = false;
    // Several registers can lead to the same parameter, for example the rows of a matrix, and it
    // must get just one record.
    for (const Binding& b : bindings) listed = listed || b.param == bound;
    if (!listed) bindings.push_back({bound, used.set});
  }

  shader.bytecode.clear();
  shader.bytecode.push_back(version);
  const std::vector<uint32_t> table = BuildConstantTable(version, bindings);
  shader.bytecode.insert(shader.bytecode.end(), table.begin(), table.end());
  shader.bytecode.insert(shader.bytecode.end(), body.begin(), body.end());
}

}  // namespace

// Must run before WriteEffect, which copies the bytecode as it finds it. Values of another kind,
// such as null shaders, are passed over.
void AssembleShaders(Effect& effect) {
  for (Parameter& p : effect.parameters) {
    if (p.value.kind == Value::Kind::Shader) AssembleOne(p.value.shader, effect, p.line);
  }
  for (Technique& t : effect.techniques) {
    for (Pass& pass : t.passes) {
      for (StateAssignment& s : pass.states) {
        if (s.value.kind == Value::Kind::Shader) AssembleOne(s.value.shader, effect, s.line);
      }
    }
  }
}

// Looks only at the comments that directly follow the version token and skips those with another
// tag. On false the table may already be partly filled, so its contents should not be used then.
bool ReadConstantTable(const std::vector<uint32_t>& code, ConstantTable* table) {
  size_t i = 1;
  while (i < code.size() && (code[i] & 0xFFFF) == 0xFFFE) {
    const size_t dwords = code[i] >> 16;
    if (i + 1 + dwords > code.size()) return false;
    if (dwords >= 1 && code[i + 1] == 0x42415443u) {
      const auto* base = reinterpret_cast<const uint8_t*>(&code[i + 2]);
      // Offsets in the table count from behind the tag, so the tag's DWORD is left out of the
      // size.
      const size_t size = (dwords - 1) * 4;
      auto u32 = [&](size_t at, uint32_t* v) {
        if (at + 4 > size) return false;
        std::memcpy(v, base + at, 4);
        return true;
      };
      auto u16 = [&](size_t at, uint32_t* v) {
        if (at + 2 > size) return false;
        uint16_t s;
        std::memcpy(&s, base + at, 2);
        *v = s;
        return true;
      };
      auto str = [&](uint32_t at, std::string* s) {
        if (at >= size) return false;
        // The terminating zero must lie within the table, otherwise the assign below would read on
        // past it.
        const void* end = std::memchr(base + at, 0, size - at);
        if (!end) return false;
        s->assign(reinterpret_cast<const char*>(base + at));
        return true;
      };
      uint32_t header, creator, count, info, flags, target;
      if (!u32(0, &header) || header != 28 || !u32(4, &creator) || !u32(8, &table->version) ||
          !u32(12, &count) || !u32(16, &info) || !u32(20, &flags) || !u32(24, &target))
        return false;
      if (!str(creator, &table->creator) || !str(target, &table->target)) return false;
      // Each record takes 20 bytes, so a count above this cannot fit; the check bounds the loop
      // before it starts.
      if (count > size / 20) return false;
      table->constants.clear();
      for (uint32_t k = 0; k < count; ++k) {
        const size_t r = info + size_t(k) * 20;
        ShaderConstant c;
        uint32_t name, type_at;
        // The order matters: name and type_at are read before they are used as offsets, and the
        // chain stops at the first read that fails.
        if (!u32(r, &name) || !u16(r + 4, &c.register_set) || !u16(r + 6, &c.register_index) ||
            !u16(r + 8, &c.register_count) || !u32(r + 12, &type_at) || !str(name, &c.name) ||
            !u16(type_at, &c.cls) || !u16(type_at + 2, &c.type) || !u16(type_at + 4, &c.rows) ||
            !u16(type_at + 6, &c.columns) || !u16(type_at + 8, &c.elements))
          return false;
        table->constants.push_back(c);
      }
      return true;
    }
    i += 1 + dwords;
  }
  return false;
}

}  // namespace zv::fx
