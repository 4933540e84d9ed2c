#include "resources/core/shader_bytecode_check.h"

#include <cstring>
#include <vector>

namespace zv::fxfile {
namespace {

constexpr uint32_t kEndToken = 0x0000FFFFu;
constexpr uint32_t kTagCtab = 0x42415443u;  // 'CTAB'
constexpr uint32_t kTagPres = 0x53455250u;  // 'PRES'
constexpr uint32_t kTagClit = 0x54494C43u;  // 'CLIT'
constexpr uint32_t kTagFxlc = 0x434C5846u;  // 'FXLC'
constexpr uint32_t kTagPrsi = 0x49535250u;  // 'PRSI'

// Deeper struct nesting and more constants than any compiler writes; the bounds keep the
// walk (and D3DX's, which allocates per constant) small.
constexpr int kMaxTypeDepth = 8;
constexpr uint32_t kMaxCtabLeaves = 1u << 16;
// Preshader registers are addressed by component; 8192 components is 2048 registers, more
// than any register file a preshader reads or writes.
constexpr uint32_t kMaxPresComponent = 8192;
constexpr uint32_t kPresLiterals = 1;  // the register table of the literals

// A run of DWORDs inside the caller's buffer.
class Words {
 public:
  Words(const uint8_t* bytes, size_t count) : bytes_(bytes), count_(count) {}
  size_t size() const { return count_; }
  uint32_t operator[](size_t i) const {
    uint32_t v;
    std::memcpy(&v, bytes_ + 4 * i, 4);
    return v;
  }
  Words Sub(size_t from, size_t count) const { return Words(bytes_ + 4 * from, count); }
  const uint8_t* bytes() const { return bytes_; }

 private:
  const uint8_t* bytes_;
  size_t count_;
};

bool IsComment(uint32_t token) { return (token & 0xFFFFu) == 0xFFFEu; }
size_t CommentLength(uint32_t token) { return (token >> 16) & 0x7FFFu; }

class Checker {
 public:
  explicit Checker(std::string* reason) : reason_(reason) {}

  bool Fail(const char* why) {
    if (reason_ && reason_->empty()) *reason_ = why;
    return false;
  }

  // ---- constant tables ----

  // A NUL-terminated string at `at` inside the table's `size` bytes.
  static bool StringAt(const uint8_t* table, size_t size, uint32_t at) {
    return at < size && std::memchr(table + at, 0, size - at) != nullptr;
  }
  static uint16_t U16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }

  // One type record and what it contains (elements, struct members), counting the
  // constants D3DX makes for it.
  bool CtabType(const uint8_t* table, size_t size, uint32_t at, bool is_element, int depth, uint32_t* leaves) {
    if (depth > kMaxTypeDepth) return Fail("constant table types nest too deep");
    if (at > size || size - at < 16) return Fail("constant table type outside the table");
    const uint16_t cls = U16(table + at);
    const uint16_t elements = U16(table + at + 8);
    const uint16_t members = U16(table + at + 10);
    const uint32_t member_info = U32(table + at + 12);
    if (elements > 1 && !is_element) {
      uint32_t one = 0;
      if (!CtabType(table, size, at, true, depth + 1, &one)) return false;
      if (uint64_t(one) * elements > kMaxCtabLeaves) return Fail("too many constants in a constant table");
      *leaves += one * elements;
    } else if (cls == 5 /* struct */ && members) {
      if (member_info > size || (size - member_info) / 8 < members)
        return Fail("constant table struct members outside the table");
      for (uint32_t m = 0; m < members; ++m) {
        const uint8_t* member = table + member_info + 8 * m;
        if (!StringAt(table, size, U32(member))) return Fail("constant table member name outside the table");
        if (!CtabType(table, size, U32(member + 4), false, depth + 1, leaves)) return false;
      }
    } else {
      ++*leaves;
    }
    if (*leaves > kMaxCtabLeaves) return Fail("too many constants in a constant table");
    return true;
  }

  // A CTAB comment's payload (after the tag): the header, its strings and every constant.
  bool Ctab(Words payload) {
    const uint8_t* table = payload.bytes();
    const size_t size = payload.size() * 4;
    if (size < 28) return Fail("constant table shorter than its header");
    if (U32(table) != 28) return Fail("constant table header of an unknown size");
    const uint32_t creator = U32(table + 4), count = U32(table + 12), info = U32(table + 16),
                   target = U32(table + 24);
    if (creator && !StringAt(table, size, creator)) return Fail("constant table creator outside the table");
    if (target && !StringAt(table, size, target)) return Fail("constant table target outside the table");
    if (info > size || (size - info) / 20 < count) return Fail("constant table records outside the table");
    uint32_t leaves = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* record = table + info + 20 * i;
      if (!StringAt(table, size, U32(record))) return Fail("constant name outside the table");
      if (U16(record + 4) > 3) return Fail("constant of an unknown register set");
      const uint32_t default_value = U32(record + 16);
      if (default_value && (default_value > size || size - default_value < 4))
        return Fail("constant default value outside the table");
      if (!CtabType(table, size, U32(record + 12), false, 0, &leaves)) return false;
    }
    return true;
  }

  // ---- preshaders ----

  // One operand: [relative flag][index table, index offset if relative][table][offset].
  // A literal read directly must lie inside the stream's literal table.
  bool PresOperand(Words code, size_t* at, bool output, uint32_t components, uint32_t literals) {
    const size_t left = code.size() - *at;
    if (left < 3) return Fail("preshader instruction runs past its section");
    const uint32_t relative = code[*at];
    if (relative > 1) return Fail("preshader operand of an unknown addressing mode");
    if (relative && output) return Fail("preshader output with relative addressing");
    if (relative && left < 5) return Fail("preshader instruction runs past its section");
    const size_t registers = relative ? 2 : 1;
    for (size_t r = 0; r < registers; ++r) {
      const uint32_t table = code[*at + 1 + 2 * r];
      const uint32_t offset = code[*at + 2 + 2 * r];
      if (table >= 8) return Fail("preshader register of an unknown table");
      if (offset >= kMaxPresComponent) return Fail("preshader register out of range");
    }
    const uint32_t table = code[*at + 2 * registers - 1];
    const uint32_t offset = code[*at + 2 * registers];
    if (!relative && !output && table == kPresLiterals && offset + components > literals)
      return Fail("preshader literal outside its table");
    *at += 1 + 2 * registers;
    return true;
  }

  // The FXLC section: an instruction count, then each instruction's opcode word, input
  // count, inputs and output.
  bool Fxlc(Words code, uint32_t literals) {
    if (code.size() < 1) return Fail("preshader code without an instruction count");
    const uint32_t count = code[0];
    size_t at = 1;
    for (uint32_t i = 0; i < count; ++i) {
      if (code.size() - at < 2) return Fail("preshader instruction runs past its section");
      const uint32_t word = code[at];
      const uint32_t components = word & 0xFFFFu;
      const uint32_t inputs = code[at + 1];
      if (components < 1 || components > 4) return Fail("preshader instruction of an unknown width");
      if (inputs > 8) return Fail("preshader instruction with too many inputs");
      const bool scalar_first = (word & 0x80000000u) != 0;
      at += 2;
      for (uint32_t k = 0; k <= inputs; ++k) {
        const uint32_t read = k == 0 && scalar_first ? 1 : components;
        if (!PresOperand(code, &at, k == inputs, read, literals)) return false;
      }
    }
    return true;
  }

  // A preshader (inside a shader) or an expression: one of the versions D3DX takes, then
  // its sections as comments. Inside a shader its stream need not end in the section:
  // D3DX's walk then goes on in the shader, which ends well.
  bool Preshader(Words code, bool* end, bool* ctab) {
    if (code.size() < 1) return Fail("preshader without a version");
    const uint32_t version = code[0];
    if (version != 0x46580200u && version != 0x46580201u && version != 0x54580100u)
      return Fail("preshader of an unknown version");
    return Walk(code, end, ctab);
  }

  // Checks every comment met by D3DX's walk (token by token, comments skipped by length)
  // from the token after the version: its bounds and, for the sections D3DX reads, its
  // contents (the literal table first: the code's literal reads are checked against it).
  // `end_found` tells whether the walk met the end token inside `code`, `ctab_found`
  // whether it met a constant table on the way.
  bool Walk(Words code, bool* end_found, bool* ctab_found) {
    *end_found = *ctab_found = false;
    struct Found {
      uint32_t tag;
      Words payload;
    };
    std::vector<Found> sections;
    size_t i = 1;
    while (i < code.size()) {
      const uint32_t token = code[i];
      if (token == kEndToken) {
        *end_found = true;
        break;
      }
      if (!IsComment(token)) {
        ++i;
        continue;
      }
      const size_t length = CommentLength(token);
      if (length > code.size() - i - 1) return Fail("comment runs past the end of its stream");
      if (length == 0) {
        // D3DX reads the next token as this comment's tag and takes (0 - 1) DWORDs of it.
        const uint32_t next = i + 1 < code.size() ? code[i + 1] : 0;
        if (next == kTagCtab || next == kTagPres || next == kTagClit || next == kTagFxlc || next == kTagPrsi)
          return Fail("empty comment before a section tag");
      } else {
        sections.push_back({code[i + 1], code.Sub(i + 2, length - 1)});
        *ctab_found = *ctab_found || code[i + 1] == kTagCtab;
      }
      i += 1 + length;
    }
    uint32_t literals = 0;  // in components: each literal is one double
    for (const Found& f : sections) {
      if (f.tag != kTagClit) continue;
      if (f.payload.size() < 1 || f.payload[0] > (f.payload.size() - 1) / 2)
        return Fail("preshader literals run past their section");
      literals = f.payload[0];
    }
    for (const Found& f : sections) {
      bool end = false, ctab = false;
      switch (f.tag) {
        case kTagCtab:
          if (!Ctab(f.payload)) return false;
          break;
        case kTagPres:
          if (!Preshader(f.payload, &end, &ctab)) return false;
          break;
        case kTagFxlc:
          if (!Fxlc(f.payload, literals)) return false;
          break;
        default: break;  // other comments are not read
      }
    }
    return true;
  }

  // ---- shaders ----

  bool Shader(Words code, ShaderKind kind) {
    if (code.size() < 2) return Fail("shader shorter than a version and an end token");
    const uint32_t version = code[0];
    const uint32_t type = version >> 16;
    if (type != (kind == ShaderKind::Vertex ? 0xFFFEu : 0xFFFFu))
      return Fail(kind == ShaderKind::Vertex ? "not a vertex shader" : "not a pixel shader");
    const uint32_t major = (version >> 8) & 0xFF;
    if (major < 1 || major > 3) return Fail("shader of an unknown model");
    bool end = false, ctab = false;
    if (!Walk(code, &end, &ctab)) return false;
    if (!end) return Fail("shader without an end token");
    if (major >= 2) {
      // From shader model 2 on every instruction states its length: that walk must end
      // inside the stream too.
      size_t i = 1;
      for (;;) {
        if (i >= code.size()) return Fail("shader instructions run past the end");
        const uint32_t token = code[i];
        if (token == kEndToken) break;
        const size_t length = IsComment(token) ? CommentLength(token) : (token >> 24) & 0xF;
        if (length > code.size() - i - 1) return Fail("shader instruction runs past the end");
        i += 1 + length;
      }
    }
    return true;
  }

 private:
  std::string* reason_;
};

}  // namespace

bool CheckShaderBytecode(const uint8_t* bytes, size_t size, ShaderKind kind, std::string* reason) {
  if (size == 0) return true;
  if (size % 4) {
    if (reason) *reason = "shader size is not a multiple of 4";
    return false;
  }
  return Checker(reason).Shader(Words(bytes, size / 4), kind);
}

bool CheckExpressionBytecode(const uint8_t* bytes, size_t size, std::string* reason) {
  Checker checker(reason);
  if (size == 0 || size % 4) return checker.Fail("expression size is not a positive multiple of 4");
  bool end = false, ctab = false;
  if (!checker.Preshader(Words(bytes, size / 4), &end, &ctab)) return false;
  // D3DX's walk for the constant table stops at the table or at the end token.
  if (!end && !ctab) return checker.Fail("expression without an end token");
  return true;
}

}  // namespace zv::fxfile
