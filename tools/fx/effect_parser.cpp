/*
 * Turns the text of an effect source into an Effect by recursive descent with one token of
 * lookahead. Lexing runs on demand: cur_ is the token being looked at, pos_ stands just past it,
 * and a parsing method leaves cur_ on the first token it did not use. Parameters join the Effect
 * as they are read, so a state can refer only to those declared before it. Shader text is cut out
 * raw and not assembled here. A fault throws CompileError through the LineMap, so there is no
 * recovery and no partial result.
 */
#include "effect_parser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "state_table.h"

namespace zv::fx {
namespace {

// One lexical unit. For a string, text is what stands between the quotes; for a number it is the
// spelling, suffix included, which error messages quote. is_integer tells 2 from 2.0, whose number
// is the same.
struct Token {
  enum class Kind { End, Ident, Number, String, Punct };
  Kind kind = Kind::End;
  std::string text;
  double number = 0;
  bool is_integer = false;
  int line = 1;
};

// Copies the bits instead of converting the value: 1.0f gives 0x3F800000, the form in which
// numeric DWORDs are stored.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The length test comes first, so b[i] stays inside b. The casts are needed because tolower is
// undefined for negative char values.
bool SameTextNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

class Parser {
 public:
  // Loads the first token, so Run can test cur_ at once. A lexical fault in that token is thrown
  // from here.
  Parser(const std::string& source, const LineMap& lines) : src_(source), lines_(lines) {
    Advance();
  }

  // Whatever does not start with `technique` is parsed as a parameter, so a stray word is reported
  // as an unknown type.
  Effect Run() {
    Effect effect;
    effect.lines = lines_;
    while (cur_.kind != Token::Kind::End) {
      if (IsIdent("technique")) {
        effect.techniques.push_back(ParseTechnique(effect));
      } else {
        Parameter p = ParseParameter(effect);
        // Checked before the parameter is added, which keeps names unique and makes
        // FindParameter's first match the only one. Techniques have their own set of names, so one
        // may be called the same as a parameter.
        if (effect.FindParameter(p.name)) Fail(p.line, "parameter '" + p.name + "' is declared twice");
        effect.parameters.push_back(std::move(p));
      }
    }
    std::set<std::string> names;
    for (const Technique& t : effect.techniques) {
      if (!names.insert(t.name).second) Fail(t.line, "technique '" + t.name + "' is declared twice");
    }
    CheckRegisterOverlaps(effect);
    return effect;
  }

 private:
  // ---- lexing ----
  [[noreturn]] void Fail(int line, const std::string& message) const { lines_.Fail(line, message); }
  // Blames the line of the current token. Checks made after further tokens were taken pass a saved
  // line instead, since cur_ may already be on a later one.
  [[noreturn]] void Fail(const std::string& message) const { Fail(cur_.line, message); }

  // Loops because spaces and comments can alternate. A # where a token could start is refused, so
  // the text must be preprocessed before it comes here.
  void SkipSpaceAndComments() {
    for (;;) {
      while (pos_ < src_.size() && std::isspace(static_cast<unsigned char>(src_[pos_]))) {
        if (src_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (src_.compare(pos_, 2, "//") == 0) {
        while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      } else if (src_.compare(pos_, 2, "/*") == 0) {
        const int start = line_;
        size_t end = src_.find("*/", pos_ + 2);
        if (end == std::string::npos) Fail(start, "comment is not closed");
        // The jump past the comment would lose its newlines, and with them the line of every later
        // token.
        for (size_t i = pos_; i < end; ++i) line_ += src_[i] == '\n';
        pos_ = end + 2;
      } else if (pos_ < src_.size() && src_[pos_] == '#') {
        Fail(line_, "preprocessor directives are not supported");
      } else {
        return;
      }
    }
  }

  // Replaces cur_ with the next token. At the end of the source it stays at End however often it
  // is called. Since cur_ is reset first, callers must copy what they need from it before
  // advancing.
  void Advance() {
    SkipSpaceAndComments();
    cur_ = Token{};
    cur_.line = line_;
    if (pos_ >= src_.size()) return;
    const char c = src_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = pos_;
      while (end < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[end])) || src_[end] == '_')) ++end;
      cur_.kind = Token::Kind::Ident;
      cur_.text = src_.substr(pos_, end - pos_);
      pos_ = end;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && pos_ + 1 < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_ + 1])))) {
      LexNumber();
    } else if (c == '"') {
      size_t end = pos_ + 1;
      while (end < src_.size() && src_[end] != '"' && src_[end] != '\n') ++end;
      // There are no escapes: a backslash is an ordinary character, and the next quote ends the
      // string.
      if (end >= src_.size() || src_[end] != '"') Fail(line_, "string is not closed on its line");
      cur_.kind = Token::Kind::String;
      cur_.text = src_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
    } else if (std::strchr("{}()[]<>=;,:|-", c)) {
      cur_.kind = Token::Kind::Punct;
      cur_.text = std::string(1, c);
      ++pos_;
    } else {
      Fail(line_, std::string("unexpected character '") + c + "'");
    }
  }

  // Reads an unsigned number; a minus sign is a token of its own, handled by the parsing methods.
  // `2` is an integer, while `2.0`, `2e0` and `2f` are not and are refused where an integer is
  // needed.
  void LexNumber() {
    cur_.kind = Token::Kind::Number;
    size_t end = pos_;
    if (src_.compare(pos_, 2, "0x") == 0 || src_.compare(pos_, 2, "0X") == 0) {
      end += 2;
      while (end < src_.size() && std::isxdigit(static_cast<unsigned char>(src_[end]))) ++end;
      if (end == pos_ + 2) Fail(line_, "hexadecimal number without digits");
      // A double holds every 32-bit integer exactly, so 0xFFFFFFFF comes through unchanged. In
      // hexadecimal a final f is a digit, not a suffix.
      cur_.number = static_cast<double>(std::strtoull(src_.c_str() + pos_ + 2, nullptr, 16));
      cur_.is_integer = true;
    } else {
      bool fraction = false;
      while (end < src_.size() && (std::isdigit(static_cast<unsigned char>(src_[end])) || src_[end] == '.')) {
        if (src_[end] == '.') {
          if (fraction) Fail(line_, "malformed number");
          fraction = true;
        }
        ++end;
      }
      if (end < src_.size() && (src_[end] == 'e' || src_[end] == 'E')) {
        size_t e = end + 1;
        if (e < src_.size() && (src_[e] == '+' || src_[e] == '-')) ++e;
        // An exponent needs a digit: `1e5` and `1e-5` pass, `1e` and `1e+` fail.
        if (e >= src_.size() || !std::isdigit(static_cast<unsigned char>(src_[e]))) Fail(line_, "malformed exponent");
        while (e < src_.size() && std::isdigit(static_cast<unsigned char>(src_[e]))) ++e;
        end = e;
        fraction = true;
      }
      cur_.number = std::strtod(src_.substr(pos_, end - pos_).c_str(), nullptr);
      cur_.is_integer = !fraction;
      if (end < src_.size() && (src_[end] == 'f' || src_[end] == 'F' || src_[end] == 'h' || src_[end] == 'H')) {
        cur_.is_integer = false;
        ++end;
      }
    }
    // Letters or digits stuck to a number are an error and do not start a new token: `12ab` and
    // `1.5ff` fail here.
    if (end < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[end])) || src_[end] == '_'))
      Fail(line_, "malformed number");
    cur_.text = src_.substr(pos_, end - pos_);
    pos_ = end;
  }

  bool IsPunct(char c) const { return cur_.kind == Token::Kind::Punct && cur_.text[0] == c; }
  bool IsIdent(const char* s) const { return cur_.kind == Token::Kind::Ident && cur_.text == s; }
  // Consumes the token, so on return the one after it has already been lexed. Do not use this for
  // the brace that opens an asm block, whose text is not made of these tokens.
  void Expect(char c) {
    if (!IsPunct(c)) Fail(std::string("expected '") + c + "' but found " + Describe());
    Advance();
  }
  std::string Describe() const {
    switch (cur_.kind) {
      case Token::Kind::End: return "the end of the file";
      case Token::Kind::String: return "a string";
      default: return "'" + cur_.text + "'";
    }
  }
  std::string ExpectIdent(const char* what) {
    if (cur_.kind != Token::Kind::Ident) Fail(std::string("expected ") + what + " but found " + Describe());
    // Copied before Advance, which clears cur_.
    std::string s = cur_.text;
    Advance();
    return s;
  }

  // The position of the `}` that closes an asm block whose text starts at `from`: a brace
  // inside a comment (`//`, `;` to the end of the line, or `/* */`) does not count.
  size_t FindAsmEnd(size_t from) const {
    for (size_t i = from; i < src_.size(); ++i) {
      if (src_[i] == '}') return i;
      if (src_[i] == ';' || src_.compare(i, 2, "//") == 0) {
        i = src_.find('\n', i);
        if (i == std::string::npos) return i;
      } else if (src_.compare(i, 2, "/*") == 0) {
        i = src_.find("*/", i + 2);
        if (i == std::string::npos) return i;
        // i is on the `*` of the closing mark; this step and the loop's own put it past the `/`.
        ++i;
      }
    }
    return std::string::npos;
  }

  // The raw text of an `asm { ... }` block; the current token is `asm`.
  Shader ReadAsmBlock() {
    // Works on the raw text from pos_, which is still just after `asm` because nothing beyond the
    // current token has been lexed. Shader text may hold characters that Advance refuses, so the
    // brace must not be read as a token. Only white space may stand between `asm` and the brace.
    size_t p = pos_;
    while (p < src_.size() && std::isspace(static_cast<unsigned char>(src_[p]))) {
      if (src_[p] == '\n') ++line_;
      ++p;
    }
    if (p >= src_.size() || src_[p] != '{') Fail(line_, "expected '{' after asm");
    const size_t end = FindAsmEnd(p + 1);
    if (end == std::string::npos) Fail(line_, "asm block is not closed");
    Shader shader;
    // Taken before the newlines of the text are counted. The text begins right after the brace, so
    // its first line is the brace's line.
    shader.first_line = line_;
    shader.source = src_.substr(p + 1, end - p - 1);
    for (char ch : shader.source) line_ += ch == '\n';
    // Continues after the closing brace; Advance then loads the token that follows the block,
    // usually the `;` its caller expects.
    pos_ = end + 1;
    Advance();
    return shader;
  }

  // ---- types ----
  bool ParseTypeName(const std::string& word, TypeDesc* t) {
    static const struct { const char* name; ParamType type; } kObjects[] = {
        {"string", ParamType::String}, {"texture", ParamType::Texture},
        {"texture1D", ParamType::Texture1D}, {"texture2D", ParamType::Texture2D},
        {"texture3D", ParamType::Texture3D}, {"textureCUBE", ParamType::TextureCube},
        {"sampler", ParamType::Sampler}, {"sampler1D", ParamType::Sampler1D},
        {"sampler2D", ParamType::Sampler2D}, {"sampler3D", ParamType::Sampler3D},
        {"samplerCUBE", ParamType::SamplerCube}, {"pixelshader", ParamType::PixelShader},
        {"vertexshader", ParamType::VertexShader},
    };
    // Object types match in any letter case, numeric types only as written: `Texture2D` is
    // accepted, `Float4` is not.
    for (const auto& o : kObjects) {
      if (SameTextNoCase(word, o.name)) {
        *t = TypeDesc{o.type, ParamClass::Object, 1, 1, 0};
        return true;
      }
    }
    static const struct { const char* name; ParamType type; } kNumeric[] = {
        {"float", ParamType::Float}, {"half", ParamType::Float},
        {"int", ParamType::Int}, {"bool", ParamType::Bool}};
    for (const auto& n : kNumeric) {
      const size_t len = std::strlen(n.name);
      if (word.compare(0, len, n.name) != 0) continue;
      // What follows the base name gives the shape: nothing is a scalar, `4` a vector of 4, `4x3`
      // a matrix of 4 rows and 3 columns. Any other rest, as in `integer`, matches no form and
      // ends in false. By then *t is partly written, so callers must use it only after true.
      const std::string rest = word.substr(len);
      t->type = n.type;
      t->elements = 0;
      if (rest.empty()) {
        *t = TypeDesc{n.type, ParamClass::Scalar, 1, 1, 0};
        return true;
      }
      if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
        *t = TypeDesc{n.type, ParamClass::Vector, 1, uint32_t(rest[0] - '0'), 0};
        return true;
      }
      if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' && rest[2] >= '1' &&
          rest[2] <= '4') {
        // Column-major is HLSL's default packing for matrices.
        *t = TypeDesc{n.type, ParamClass::MatrixColumns, uint32_t(rest[0] - '0'), uint32_t(rest[2] - '0'), 0};
        return true;
      }
    }
    return false;
  }

  // ---- values ----
  uint32_t NumberAs(ParamType type, bool negative) {
    // Takes one number or lower-case true or false and returns the DWORD to store for the type:
    // `true` is the bits of 1.0f for a float and 1 otherwise.
    if (cur_.kind == Token::Kind::Ident && (cur_.text == "true" || cur_.text == "false")) {
      const bool b = cur_.text == "true";
      Advance();
      if (type == ParamType::Float) return FloatBits(b ? 1.0f : 0.0f);
      return b ? 1u : 0u;
    }
    if (cur_.kind != Token::Kind::Number) Fail("expected a number but found " + Describe());
    double v = negative ? -cur_.number : cur_.number;
    const bool integer = cur_.is_integer;
    Advance();
    switch (type) {
      case ParamType::Float: return FloatBits(static_cast<float>(v));
      case ParamType::Bool: return v != 0 ? 1u : 0u;
      default:
        if (!integer) Fail("an integer is expected here");
        // Goes through int64_t because converting a negative double straight to an unsigned type
        // is undefined. -1 becomes 0xFFFFFFFF, and 0xFFFFFFFF stays as it is.
        return static_cast<uint32_t>(static_cast<int64_t>(v));
    }
  }

  // Flattens nested braces and constructors into one run of DWORDs: `{float2(1, 2), {3, 4}}`
  // appends 1, 2, 3, 4. The numbers take the declared parameter's type, not the constructor's, so
  // `int2(1, 2)` in a float parameter is stored as float bits. A group's own count is not checked;
  // ParseNumericValue compares the total.
  void ParseNumberList(ParamType type, std::vector<uint32_t>* out) {
    for (;;) {
      if (IsPunct('{')) {
        Advance();
        ParseNumberList(type, out);
        Expect('}');
      } else if (cur_.kind == Token::Kind::Ident && cur_.text != "true" && cur_.text != "false") {
        TypeDesc ctor;
        if (!ParseTypeName(cur_.text, &ctor) || !ctor.IsNumeric()) Fail("unexpected " + Describe() + " in a value");
        Advance();
        Expect('(');
        ParseNumberList(type, out);
        Expect(')');
      } else {
        bool negative = false;
        if (IsPunct('-')) {
          negative = true;
          Advance();
        }
        out->push_back(NumberAs(type, negative));
      }
      if (!IsPunct(',')) return;
      Advance();
      if (IsPunct('}')) return;  // trailing comma
    }
  }

  Value ParseNumericValue(const TypeDesc& type, int line) {
    Value v;
    v.kind = Value::Kind::Numeric;
    ParseNumberList(type.type, &v.dwords);
    const uint32_t want = type.NumericDwords();
    // `float3 v = 0.5` has one component where three are needed and is filled to three. Arrays are
    // left out, so `int a[2] = 1` fails below with 1 against 2, as `float4 v = {1, 2}` does with 2
    // against 4.
    if (v.dwords.size() == 1 && want > 1 && type.elements == 0) {
      v.dwords.assign(want, v.dwords[0]);  // a scalar fills a vector or matrix
    }
    if (v.dwords.size() != want) {
      Fail(line, "the value has " + std::to_string(v.dwords.size()) + " components but the type needs " +
                     std::to_string(want));
    }
    return v;
  }

  // Returns an empty list when there is no `<`, so callers need not test for one. If the source
  // ends inside the list, ExpectIdent reports it.
  std::vector<Annotation> ParseAnnotations() {
    std::vector<Annotation> list;
    if (!IsPunct('<')) return list;
    Advance();
    while (!IsPunct('>')) {
      Annotation a;
      a.line = cur_.line;
      const std::string type_name = ExpectIdent("an annotation type");
      if (!ParseTypeName(type_name, &a.type) || !(a.type.IsNumeric() || a.type.type == ParamType::String))
        Fail(a.line, "annotation type '" + type_name + "' is not supported (numbers and strings only)");
      a.name = ExpectIdent("an annotation name");
      for (const Annotation& other : list) {
        if (other.name == a.name) Fail(a.line, "annotation '" + a.name + "' is given twice");
      }
      Expect('=');
      if (a.type.type == ParamType::String) {
        if (cur_.kind != Token::Kind::String) Fail("expected a string for annotation '" + a.name + "'");
        a.value.kind = Value::Kind::String;
        a.value.text = cur_.text;
        Advance();
      } else {
        a.value = ParseNumericValue(a.type, a.line);
      }
      Expect(';');
      list.push_back(std::move(a));
    }
    Advance();
    return list;
  }

  // ---- states ----
  uint32_t ParseIntStateValue(const StateInfo& info) {
    // Values joined by `|` are combined bit by bit: `1 | 4` gives 5. Words other than true and
    // false are looked up in the enum table of this state, so a word that belongs to another
    // state's table is refused.
    uint32_t result = 0;
    for (;;) {
      if (cur_.kind == Token::Kind::Ident) {
        std::string word = cur_.text;
        if (SameTextNoCase(word, "true") || SameTextNoCase(word, "false")) {
          result |= SameTextNoCase(word, "true") ? 1u : 0u;
          Advance();
        } else {
          auto v = FindEnumValue(info.enum_table, word);
          if (!v) Fail("'" + word + "' is not a value of state " + info.name);
          result |= *v;
          Advance();
        }
      } else {
        bool negative = false;
        if (IsPunct('-')) {
          negative = true;
          Advance();
        }
        result |= NumberAs(ParamType::Int, negative);
      }
      if (!IsPunct('|')) return result;
      Advance();
    }
  }

  // Parses one assignment, up to and including its `;`. The state table decides whether the name
  // may stand here and which form its value takes. The effect is the one built so far, used to
  // resolve references to parameters.
  StateAssignment ParseState(const Effect& effect, bool in_sampler) {
    StateAssignment s;
    s.line = cur_.line;
    s.name = ExpectIdent("a state name");
    const StateInfo* info = FindState(s.name);
    if (!info) Fail(s.line, "unknown or unsupported state '" + s.name + "'");
    if (in_sampler ? !info->in_sampler : !info->in_pass)
      Fail(s.line, "state '" + s.name + "' is not allowed " + (in_sampler ? "in a sampler_state" : "in a pass"));
    s.op = info->op;
    if (IsPunct('[')) {
      if (in_sampler) Fail("sampler_state assignments take no index");
      Advance();
      // A minus sign is a separate token, so a negative index fails the Number test and only the
      // upper bound needs checking.
      if (cur_.kind != Token::Kind::Number || !cur_.is_integer || cur_.number > 15)
        Fail("expected a stage or sampler index from 0 to 15");
      s.index = static_cast<uint32_t>(cur_.number);
      Advance();
      Expect(']');
    } else if (in_sampler) {
      s.index = 0x100;  // what Microsoft's compiler stores for states inside a sampler
    }
    Expect('=');
    switch (info->kind) {
      case StateValueKind::Bool:
      case StateValueKind::Int:
      case StateValueKind::Float: {
        s.type = StateValueType(*info, false);
        s.value.kind = Value::Kind::Numeric;
        if (info->kind == StateValueKind::Int) {
          s.value.dwords.push_back(ParseIntStateValue(*info));
        } else {
          bool negative = false;
          if (IsPunct('-')) {
            negative = true;
            Advance();
          }
          // States take true and false in any letter case, but NumberAs knows only the lower-case
          // words, so `TRUE` has to be caught here.
          if (info->kind == StateValueKind::Bool && cur_.kind == Token::Kind::Ident &&
              (SameTextNoCase(cur_.text, "true") || SameTextNoCase(cur_.text, "false"))) {
            s.value.dwords.push_back(SameTextNoCase(cur_.text, "true") ? 1u : 0u);
            Advance();
          } else {
            s.value.dwords.push_back(NumberAs(s.type.type, negative));
          }
        }
        break;
      }
      case StateValueKind::Texture: {
        const std::string ref = ParseReference();
        const Parameter* p = effect.FindParameter(ref);
        if (!p) Fail(s.line, "'" + ref + "' is not a declared parameter");
        if (!p->type.IsTexture() || p->type.elements) Fail(s.line, "'" + ref + "' is not a texture parameter");
        // Takes the type from the parameter, so a reference to a `texture2D` is stored as
        // Texture2D and not as the general Texture.
        s.type = p->type;
        s.value.kind = Value::Kind::Reference;
        s.value.text = ref;
        break;
      }
      case StateValueKind::Shader: {
        const bool pixel = info->op == kOpPixelShader;
        s.type = StateValueType(*info, pixel);
        if (IsIdent("asm")) {
          s.value.kind = Value::Kind::Shader;
          s.value.shader = ReadAsmBlock();
          const std::string& text = s.value.shader.source;
          const size_t first = text.find_first_not_of(" \t\r\n");
          // The first character that is not white space tells the kind: `ps_2_0` counts as a pixel
          // shader, `vs_2_0` does not. This catches a shader assigned to the wrong state before it
          // is assembled.
          const bool is_ps = first != std::string::npos && (text[first] == 'p' || text[first] == 'P');
          if (is_ps != pixel) Fail(s.line, std::string("a ") + (pixel ? "pixel" : "vertex") + " shader is expected here");
        } else if (cur_.kind == Token::Kind::Ident && (cur_.text == "NULL" || cur_.text == "null")) {
          s.value.kind = Value::Kind::NullObject;
          Advance();
        } else if (IsPunct('<') || IsPunct('(')) {
          const std::string ref = ParseReference();
          const Parameter* p = effect.FindParameter(ref);
          if (!p || p->type.type != s.type.type || p->type.elements)
            Fail(s.line, "'" + ref + "' is not a " + (pixel ? "pixel" : "vertex") + " shader parameter");
          s.value.kind = Value::Kind::Reference;
          s.value.text = ref;
        } else {
          Fail("expected asm { ... }, NULL or a shader parameter for state " + s.name);
        }
        break;
      }
    }
    Expect(';');
    return s;
  }

  // Accepts `<Name>` or `(Name)`, and the closing mark must match the opening one. It returns just
  // the name; callers look it up and check its type.
  std::string ParseReference() {
    char close;
    if (IsPunct('<')) close = '>';
    else if (IsPunct('(')) close = ')';
    else Fail("expected <Name> but found " + Describe());
    Advance();
    std::string name = ExpectIdent("a parameter name");
    Expect(close);
    return name;
  }

  // ---- declarations ----
  Parameter ParseParameter(const Effect& effect) {
    // The parts are taken in a fixed order: `shared`, `uniform`, packing, type, name, array size,
    // then semantic and register, annotations and value. `uniform` is accepted and leaves no trace
    // in the result.
    Parameter p;
    p.line = cur_.line;
    if (IsIdent("shared")) {
      p.shared = true;
      Advance();
    }
    if (IsIdent("uniform")) Advance();
    if (IsIdent("static") || IsIdent("const") || IsIdent("struct"))
      Fail("'" + cur_.text + "' declarations are not supported");
    // A matrix's packing: column-major unless it says row_major. D3DX's SetMatrix takes a
    // row-major matrix under every D3DX; Wine's refuses a column-major one.
    std::string packing;
    if (IsIdent("row_major") || IsIdent("column_major")) {
      packing = cur_.text;
      Advance();
    }
    const std::string type_name = ExpectIdent("a type or 'technique'");
    if (!ParseTypeName(type_name, &p.type)) Fail(p.line, "unknown type '" + type_name + "'");
    // ParseTypeName gives every matrix the MatrixColumns class, so this one test covers all
    // matrices. Switching to MatrixRows below also changes the register count: a float4x3 fills 3
    // registers by columns and 4 by rows.
    if (!packing.empty() && p.type.cls != ParamClass::MatrixColumns)
      Fail(p.line, "'" + packing + "' is for matrix parameters only");
    if (packing == "row_major") p.type.cls = ParamClass::MatrixRows;
    p.name = ExpectIdent("a parameter name");
    if (IsPunct('[')) {
      Advance();
      // The size must be a plain integer from 1 to 4096. Zero is refused because elements == 0
      // means "not an array".
      if (cur_.kind != Token::Kind::Number || !cur_.is_integer || cur_.number < 1 || cur_.number > 4096)
        Fail("expected an array size");
      p.type.elements = static_cast<uint32_t>(cur_.number);
      Advance();
      Expect(']');
      if (!p.type.IsNumeric()) Fail(p.line, "only numeric parameters can be arrays");
    }
    // A semantic and a register may both be given, in either order, each after its own colon.
    while (IsPunct(':')) {
      Advance();
      if (IsIdent("register")) {
        Advance();
        Expect('(');
        const std::string reg = ExpectIdent("a register such as c0, i0, b0 or s0");
        Expect(')');
        const char set = static_cast<char>(std::tolower(static_cast<unsigned char>(reg[0])));
        // A letter and one to three digits: `c95` passes, `c1000` does not. The length limit keeps
        // the index at 999 or less, so atoi below cannot overflow.
        if (!std::strchr("cibs", set) || reg.size() < 2 ||
            reg.find_first_not_of("0123456789", 1) != std::string::npos || reg.size() > 4)
          Fail(p.line, "register '" + reg + "' is not a float (cN), integer (iN), boolean (bN) or sampler (sN) register");
        // Textures, strings and shaders get 0, which equals no register set, so a binding on them
        // is refused.
        const char wanted = p.type.IsSampler()                ? 's'
                            : p.type.type == ParamType::Float ? 'c'
                            : p.type.type == ParamType::Int   ? 'i'
                            : p.type.type == ParamType::Bool  ? 'b'
                                                              : 0;
        if (set != wanted) {
          const char* kinds = set == 's' ? "sampler" : set == 'c' ? "float" : set == 'i' ? "int" : "bool";
          Fail(p.line, "parameter '" + p.name + "' cannot live in register " + reg + " (only " + kinds +
                           " parameters can)");
        }
        p.reg.set = set;
        p.reg.index = static_cast<uint32_t>(std::atoi(reg.c_str() + 1));
      } else {
        if (!p.semantic.empty()) Fail("parameter '" + p.name + "' has two semantics");
        p.semantic = ExpectIdent("a semantic");
      }
    }
    p.annotations = ParseAnnotations();
    if (IsPunct('=')) {
      Advance();
      // Kept because parsing the value moves cur_ on, perhaps to a later line.
      const int line = cur_.line;
      if (p.type.cls == ParamClass::MatrixColumns || p.type.cls == ParamClass::MatrixRows) {
        // Microsoft's compiler reorders matrix initialisers by packing; rather than guess
        // that order, matrices start at zero and are set by the code that draws.
        Fail(line, "matrix parameters take no default value");
      } else if (p.type.IsNumeric()) {
        p.value = ParseNumericValue(p.type, line);
      } else if (p.type.type == ParamType::String) {
        if (cur_.kind != Token::Kind::String) Fail("expected a string");
        p.value.kind = Value::Kind::String;
        p.value.text = cur_.text;
        Advance();
      } else if (p.type.IsSampler()) {
        if (!IsIdent("sampler_state")) Fail("expected sampler_state { ... }");
        Advance();
        Expect('{');
        while (!IsPunct('}')) {
          if (cur_.kind == Token::Kind::End) Fail("sampler_state is not closed");
          p.sampler.push_back(ParseState(effect, true));
        }
        Advance();
      } else if (p.type.IsShader()) {
        if (!IsIdent("asm")) Fail("expected asm { ... }");
        p.value.kind = Value::Kind::Shader;
        p.value.shader = ReadAsmBlock();
      } else {
        Fail(line, "a " + type_name + " parameter takes no value");
      }
    } else if (p.type.type == ParamType::String) {
      p.value.kind = Value::Kind::String;  // empty string
    }
    // A numeric parameter without a value gets zeros, 16 DWORDs for a float4x4. Together with the
    // count check in ParseNumericValue this means that a numeric parameter leaves here with
    // exactly NumericDwords() entries.
    if (p.type.IsNumeric() && p.value.kind == Value::Kind::None) {
      p.value.kind = Value::Kind::Numeric;
      p.value.dwords.assign(p.type.NumericDwords(), 0u);
    }
    Expect(';');
    return p;
  }

  // Run has already seen `technique`, so the first token is skipped unchecked. A technique must
  // have a name and at least one pass, while a pass may be unnamed.
  Technique ParseTechnique(const Effect& effect) {
    Technique t;
    t.line = cur_.line;
    Advance();
    t.name = ExpectIdent("a technique name");
    t.annotations = ParseAnnotations();
    Expect('{');
    while (!IsPunct('}')) {
      Pass pass;
      pass.line = cur_.line;
      if (!IsIdent("pass")) Fail("expected 'pass' but found " + Describe());
      Advance();
      if (cur_.kind == Token::Kind::Ident) {
        pass.name = cur_.text;
        Advance();
      }
      pass.annotations = ParseAnnotations();
      Expect('{');
      while (!IsPunct('}')) {
        // Tested here so that a missing brace is reported at the line where the pass starts;
        // ParseState would blame the end of the source.
        if (cur_.kind == Token::Kind::End) Fail(pass.line, "pass is not closed");
        pass.states.push_back(ParseState(effect, false));
      }
      Advance();
      t.passes.push_back(std::move(pass));
    }
    Advance();
    if (t.passes.empty()) Fail(t.line, "technique '" + t.name + "' has no pass");
    return t;
  }

  // Two parameters bound to the same register would both be written by D3DX.
  void CheckRegisterOverlaps(const Effect& effect) const {
    // Compares each bound parameter with those declared before it, so a pair is seen once and the
    // later one is reported.
    for (size_t a = 0; a < effect.parameters.size(); ++a) {
      const Parameter& p = effect.parameters[a];
      if (!p.reg.set) continue;
      for (size_t b = 0; b < a; ++b) {
        const Parameter& q = effect.parameters[b];
        if (q.reg.set != p.reg.set) continue;
        // The ends are exclusive. A column-major float4x4 at c0 covers 0 to 4: a float4 at c3
        // clashes, since 3 < 4 and 0 < 4, while one at c4 does not.
        const uint32_t p_end = p.reg.index + RegisterSpan(p.type, p.reg.set);
        const uint32_t q_end = q.reg.index + RegisterSpan(q.type, q.reg.set);
        if (p.reg.index < q_end && q.reg.index < p_end)
          Fail(p.line, "parameter '" + p.name + "' shares a register with '" + q.name + "'");
      }
    }
  }

  // A reference, so the source text must outlive the parser. Both ParseEffect functions run it
  // within a single expression.
  const std::string& src_;
  LineMap lines_;
  size_t pos_ = 0;
  // The line pos_ is on, counted from 1 as LineMap::At expects. Code that moves pos_ over a
  // newline must add it here.
  int line_ = 1;
  Token cur_;
};

}  // namespace

// With no origins the LineMap reports lines as they are counted in the source, so this form is for
// text that was not preprocessed.
Effect ParseEffect(const std::string& source, const std::string& file) {
  return Parser(source, LineMap{file, {}}).Run();
}

Effect ParseEffect(const std::string& source, const LineMap& lines) { return Parser(source, lines).Run(); }

}  // namespace zv::fx
