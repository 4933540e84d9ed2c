// The effect compiler: every construct of the source subset reaches the fx_2_0 binary as
// written (read back by our reader and by MojoShader's independent effect parser), the
// shaders carry constant tables naming their parameters, and bad sources fail with the
// file and line of the fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#define MOJOSHADER_EFFECT_SUPPORT
#include <mojoshader.h>
#include <mojoshader_effects.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "effect_compiler.h"
#include "effect_contracts.h"
#include "effect_parser.h"
#include "effect_preprocessor.h"
#include "effect_reader.h"
#include "effect_writer.h"
#include "shader_assembler.h"

// MojoShader's effect reader keeps a few bytes per effect that it never frees; that is the
// library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmojoshader.so\n"; }

namespace zv::fx {
namespace {

using ::testing::HasSubstr;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened yields an
// empty string, which then surfaces as missing parameters in the tests that use it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One source using every construct the compiler offers.
const std::string kEverything = ReadFile(ZV_TEST_SOURCE_DIR "/every_construct.fx");

// Headers the sources of these tests may include, by path. An include is looked up beside
// the including file ("" for test.fx itself), then in "lib".
const std::map<std::string, std::string> g_headers = {
    {"local.fxh", "float Local = 1;\n"},
    {"lib/shared.fxh", "#ifndef SHARED_FXH\n#define SHARED_FXH\nfloat Shared = 2;\n#endif\n"},
    {"lib/once.fxh", "#pragma once\nfloat Once = 3;\n"},
    {"both.fxh", "float NearBoth = 4;\n"},
    {"lib/both.fxh", "float FarBoth = 5;\n"},
    {"lib/nested.fxh", "// nested\n#include \"inner.fxh\"\n"},
    {"lib/inner.fxh", "float Inner = 6;\n"},
    {"lib/unguarded.fxh", "// no guard\nfloat Twice = 7;\n"},
    {"lib/bad.fxh", "float Fine = 1;\n\nfloot Broken;\n"},
    {"lib/self.fxh", "#include \"self.fxh\"\n"},
    {"lib/states.fxh", "ZEnable = false;\nCullMode = None;\n"},
    {"lib/body.fxh", "ps_2_0\nmov oC0, c0\n"},
    {"lib/open_guard.fxh", "#ifndef OPEN\n#define OPEN\nfloat Open = 1;\n"},
};

// Stands in for the file system when the preprocessor looks for an include. False means "not at
// this path", which lets the search move on to the next folder, and leaves the output text
// untouched.
bool ReadHeader(const std::string& path, std::string* text) {
  auto it = g_headers.find(path);
  if (it == g_headers.end()) return false;
  *text = it->second;
  return true;
}

// Runs the stages in the order they depend on each other: includes are merged, the merged text is
// parsed, shaders are assembled inside the effect, and the effect is written last because the
// binary holds their bytecode. The line map carries the origin of each merged line, so that errors
// can name a header instead of test.fx. Any stage may throw CompileError. The returned effect is
// the in-memory one; callers that want to test the binary pass `bytes` and read it back.
Effect Compile(const std::string& source, std::vector<uint8_t>* bytes = nullptr) {
  PreprocessedSource pre = Preprocess(source, "test.fx", {"lib"}, ReadHeader);
  Effect effect = ParseEffect(pre.text, LineMap{"test.fx", pre.origins});
  AssembleShaders(effect);
  if (bytes) *bytes = WriteEffect(effect);
  return effect;
}

// Compares the four fields whatever the kind is, so a value read back with the right kind but with
// leftover text or words from another kind still fails.
void ExpectSameValue(const Value& a, const Value& b, const std::string& where) {
  EXPECT_EQ(a.kind, b.kind) << where;
  EXPECT_EQ(a.dwords, b.dwords) << where;
  EXPECT_EQ(a.text, b.text) << where;
  EXPECT_EQ(a.shader.bytecode, b.shader.bytecode) << where;
}

void ExpectSameAnnotations(const std::vector<Annotation>& a, const std::vector<Annotation>& b,
                           const std::string& where) {
  // The sizes are asserted first because the loop indexes both lists. A fatal assertion leaves
  // only this helper; the caller goes on with its next comparison.
  ASSERT_EQ(a.size(), b.size()) << where;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name) << where;
    EXPECT_EQ(a[i].type, b[i].type) << where << " " << a[i].name;
    ExpectSameValue(a[i].value, b[i].value, where + "@" + a[i].name);
  }
}

void ExpectSameStates(const std::vector<StateAssignment>& a, const std::vector<StateAssignment>& b,
                      const std::string& where) {
  ASSERT_EQ(a.size(), b.size()) << where;
  for (size_t i = 0; i < a.size(); ++i) {
    // The state name for the messages comes from the first list; names are not compared, since the
    // operation number and index identify a state here.
    const std::string at = where + " state " + a[i].name;
    EXPECT_EQ(a[i].op, b[i].op) << at;
    EXPECT_EQ(a[i].index, b[i].index) << at;
    EXPECT_EQ(a[i].type, b[i].type) << at;
    ExpectSameValue(a[i].value, b[i].value, at);
  }
}

// Compares the parsed effect with the one read from its binary, in declaration order. Parameters
// cover their values, annotations and sampler states; techniques go down through passes to their
// states. Order matters: a parameter that moved would show up as a name mismatch at its position.
void ExpectRoundTrip(const Effect& source, const Effect& back) {
  ASSERT_EQ(source.parameters.size(), back.parameters.size());
  for (size_t i = 0; i < source.parameters.size(); ++i) {
    const Parameter& s = source.parameters[i];
    const Parameter& b = back.parameters[i];
    EXPECT_EQ(s.name, b.name);
    EXPECT_EQ(s.semantic, b.semantic) << s.name;
    EXPECT_EQ(s.type, b.type) << s.name;
    EXPECT_EQ(s.shared, b.shared) << s.name;
    ExpectSameValue(s.value, b.value, s.name);
    ExpectSameAnnotations(s.annotations, b.annotations, s.name);
    ExpectSameStates(s.sampler, b.sampler, s.name);
  }
  ASSERT_EQ(source.techniques.size(), back.techniques.size());
  for (size_t t = 0; t < source.techniques.size(); ++t) {
    const Technique& s = source.techniques[t];
    const Technique& b = back.techniques[t];
    EXPECT_EQ(s.name, b.name);
    ExpectSameAnnotations(s.annotations, b.annotations, s.name);
    ASSERT_EQ(s.passes.size(), b.passes.size()) << s.name;
    for (size_t p = 0; p < s.passes.size(); ++p) {
      EXPECT_EQ(s.passes[p].name, b.passes[p].name);
      ExpectSameAnnotations(s.passes[p].annotations, b.passes[p].annotations, s.name + " pass");
      ExpectSameStates(s.passes[p].states, b.passes[p].states, s.name + " pass");
    }
  }
}

TEST(EffectCompiler, EveryConstructRoundTripsThroughTheBinary) {
  std::vector<uint8_t> bytes;
  // The effect compiled from source is the expected side, so this test finds what the writer and
  // reader lose or alter, but not a parsing mistake that both sides would share. The tests below
  // with literal values cover that.
  const Effect source = Compile(kEverything, &bytes);
  const Effect back = ReadEffect(bytes);
  ExpectRoundTrip(source, back);
}

TEST(EffectCompiler, ParametersHaveTheTypesAndValuesTheSourceStates) {
  std::vector<uint8_t> bytes;
  Compile(kEverything, &bytes);
  const Effect e = ReadEffect(bytes);
  struct Case {
    const char* name;
    TypeDesc type;
    std::vector<uint32_t> value;
  };
  // The type lists its rows, columns and elements in that order, with 0 elements for something
  // that is not an array: Scale is 1 row by 2 columns, Weights a scalar with 3 elements. Negative
  // integers are stored as two's complement, so -3 is 0xFFFFFFFD. Transform expects sixteen zero
  // words because matrices take no default in this source language.
  const Case cases[] = {
      {"Alpha", {ParamType::Float, ParamClass::Scalar, 1, 1, 0}, {Bits(0.5f)}},
      {"Scale", {ParamType::Float, ParamClass::Vector, 1, 2, 0}, {Bits(2.0f), Bits(-1.5f)}},
      {"Tint", {ParamType::Float, ParamClass::Vector, 1, 4, 0}, {Bits(1), Bits(0.5f), Bits(0.25f), Bits(1)}},
      {"Transform", {ParamType::Float, ParamClass::MatrixColumns, 4, 4, 0}, std::vector<uint32_t>(16, 0)},
      {"Weights", {ParamType::Float, ParamClass::Scalar, 1, 1, 3}, {Bits(0.25f), Bits(0.5f), Bits(0.25f)}},
      {"Count", {ParamType::Int, ParamClass::Scalar, 1, 1, 0}, {static_cast<uint32_t>(-3)}},
      {"Pair", {ParamType::Int, ParamClass::Vector, 1, 2, 0}, {7, 16}},
      {"Enabled", {ParamType::Bool, ParamClass::Scalar, 1, 1, 0}, {1}},
      {"Shared", {ParamType::Float, ParamClass::Scalar, 1, 1, 0}, {Bits(1e-2f)}},
  };
  for (const Case& c : cases) {
    // Looked up by name, so the order of the table above does not have to follow the source.
    const Parameter* p = e.FindParameter(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->type, c.type) << c.name;
    EXPECT_EQ(p->value.dwords, c.value) << c.name;
  }
  EXPECT_EQ(e.FindParameter("Tint")->semantic, "COLOR0");
  EXPECT_TRUE(e.FindParameter("Shared")->shared);
  EXPECT_FALSE(e.FindParameter("Alpha")->shared);
  EXPECT_EQ(e.FindParameter("Label")->value.text, "hello world");
  EXPECT_EQ(e.FindParameter("Picture")->type.type, ParamType::Texture);
  EXPECT_EQ(e.FindParameter("Mask")->type.type, ParamType::Texture2D);
  EXPECT_EQ(e.FindParameter("Picture")->annotations.at(0).value.text, "pic.png");
  const auto& alpha_notes = e.FindParameter("Alpha")->annotations;
  // The size is asserted before index 2 is used below.
  ASSERT_EQ(alpha_notes.size(), 3u);
  EXPECT_EQ(alpha_notes[0].value.text, "Alpha");
  EXPECT_EQ(alpha_notes[2].value.dwords, std::vector<uint32_t>{4});
}

TEST(EffectCompiler, StatesStoreTheirOperationIndexAndValue) {
  std::vector<uint8_t> bytes;
  Compile(kEverything, &bytes);
  const Effect e = ReadEffect(bytes);
  const Pass& pass = e.techniques.at(0).passes.at(0);
  struct Case {
    uint32_t op, index;
    ParamType type;
    uint32_t value;
  };
  // Each row gives operation number, index, type and stored word, in the order the states stand in
  // the first pass. Only the row at {107, 1} has an index other than 0. Floats are stored by their
  // bits, while the booleans and named values are stored as plain integers.
  const Case cases[] = {
      {0, 0, ParamType::Int, 0},          {13, 0, ParamType::Bool, 1},
      {6, 0, ParamType::Int, 5},          {7, 0, ParamType::Int, 6},
      {8, 0, ParamType::Int, 1},          {75, 0, ParamType::Int, 3},
      {30, 0, ParamType::Int, 0x80FFFFFF}, {20, 0, ParamType::Float, Bits(0.25f)},
      {73, 0, ParamType::Int, 7},         {122, 0, ParamType::Int, 0x142},
      {103, 0, ParamType::Int, 4},        {105, 0, ParamType::Int, 2},
      {106, 0, ParamType::Int, 0x10},     {107, 1, ParamType::Int, 1},
  };
  // The table has 14 rows and covers states 0 to 13. The four more are a texture, an addressing
  // mode and the two shaders, at 14 to 17, and are checked by hand because most of them hold
  // something other than a single word.
  ASSERT_EQ(pass.states.size(), std::size(cases) + 4);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const StateAssignment& s = pass.states[i];
    EXPECT_EQ(s.op, cases[i].op) << i;
    EXPECT_EQ(s.index, cases[i].index) << i;
    EXPECT_EQ(s.type.type, cases[i].type) << i;
    EXPECT_EQ(s.value.dwords, std::vector<uint32_t>{cases[i].value}) << i;
  }
  const StateAssignment& texture = pass.states[14];
  EXPECT_EQ(texture.op, 164u);
  EXPECT_EQ(texture.index, 1u);
  // A texture state stores the name of the parameter it refers to, not a number, so its value is a
  // reference with text.
  EXPECT_EQ(texture.value.kind, Value::Kind::Reference);
  EXPECT_EQ(texture.value.text, "Mask");
  EXPECT_EQ(pass.states[15].op, 165u);  // AddressU[1] = Border
  EXPECT_EQ(pass.states[15].index, 1u);
  EXPECT_EQ(pass.states[15].value.dwords, std::vector<uint32_t>{4});
  EXPECT_EQ(pass.states[16].value.kind, Value::Kind::Shader);
  EXPECT_EQ(pass.states[16].type.type, ParamType::VertexShader);
  EXPECT_EQ(pass.states[17].value.kind, Value::Kind::Shader);
  EXPECT_EQ(pass.states[17].type.type, ParamType::PixelShader);

  // The two shader states of this pass take the other routes: a NULL shader keeps its own kind
  // instead of becoming empty bytecode, and a shader given by parameter stays a reference to
  // Shared_PS.
  const Pass& second = e.techniques[0].passes.at(1);
  EXPECT_EQ(second.name, "");
  EXPECT_EQ(second.states[0].value.kind, Value::Kind::NullObject);
  EXPECT_EQ(second.states[1].value.kind, Value::Kind::Reference);
  EXPECT_EQ(second.states[1].value.text, "Shared_PS");

  const auto& sampler = e.FindParameter("PictureSampler")->sampler;
  // Asserted because the checks below index up to 6.
  ASSERT_EQ(sampler.size(), 8u);
  EXPECT_EQ(sampler[0].op, 164u);
  EXPECT_EQ(sampler[0].value.text, "Picture");
  // Inside a sampler the texture assignment carries index 0x100, whereas the same operation 164 in
  // the pass above stores index 1. The two must not be treated alike by the writer.
  EXPECT_EQ(sampler[0].index, 0x100u);
  EXPECT_EQ(sampler[2].value.dwords, std::vector<uint32_t>{1});  // MagFilter Point
  EXPECT_EQ(sampler[5].value.dwords, std::vector<uint32_t>{2});  // AddressV Mirror
  EXPECT_EQ(sampler[6].value.dwords, std::vector<uint32_t>{Bits(-0.5f)});
  EXPECT_EQ(e.FindParameter("MaskSampler")->sampler.at(0).value.text, "Mask");
}

TEST(EffectCompiler, ShadersCarryAConstantTableOfTheParametersTheyRead) {
  // No bytes are requested: the constant table sits inside the bytecode of each assembled shader,
  // so the in-memory effect is enough.
  const Effect e = Compile(kEverything);
  const Pass& pass = e.techniques[0].passes[0];
  ConstantTable ps;
  ASSERT_TRUE(ReadConstantTable(pass.states[17].value.shader.bytecode, &ps));
  EXPECT_EQ(ps.creator, kCreator);
  EXPECT_EQ(ps.target, "ps_2_0");
  // A pixel shader version word has 0xFFFF in its high half, then the major and minor version: 2.0
  // gives 0xFFFF0200.
  EXPECT_EQ(ps.version, 0xFFFF0200u);
  struct Expected {
    const char* name;
    uint32_t set, index, count, cls, type, elements;
  };
  // c5 is defined by the shader itself and so is no parameter.
  const Expected want[] = {
      {"Alpha", 2, 0, 1, 0, 3, 1},         {"Scale", 2, 1, 1, 1, 3, 1},
      {"Weights", 2, 8, 3, 0, 3, 3},       {"PictureSampler", 3, 0, 1, 4, 12, 1},
      {"MaskSampler", 3, 1, 1, 4, 10, 1},
  };
  // Compared position by position, so the order counts: c0, c1, c8, then the samplers s0 and s1.
  // Weights shows how arrays are counted: three scalar elements take one register each, c8 to c10,
  // hence index 8 and count 3. The size is asserted before the loop indexes the table.
  ASSERT_EQ(ps.constants.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const ShaderConstant& c = ps.constants[i];
    EXPECT_EQ(c.name, want[i].name);
    EXPECT_EQ(c.register_set, want[i].set) << c.name;
    EXPECT_EQ(c.register_index, want[i].index) << c.name;
    EXPECT_EQ(c.register_count, want[i].count) << c.name;
    EXPECT_EQ(c.cls, want[i].cls) << c.name;
    EXPECT_EQ(c.type, want[i].type) << c.name;
    EXPECT_EQ(c.elements, want[i].elements) << c.name;
  }
  ConstantTable vs;
  // The vertex shader has a table of its own, which lists only Transform: a 4 by 4 matrix from c4,
  // filling c4 to c7.
  ASSERT_TRUE(ReadConstantTable(pass.states[16].value.shader.bytecode, &vs));
  EXPECT_EQ(vs.target, "vs_2_0");
  ASSERT_EQ(vs.constants.size(), 1u);
  EXPECT_EQ(vs.constants[0].name, "Transform");
  EXPECT_EQ(vs.constants[0].register_index, 4u);
  EXPECT_EQ(vs.constants[0].register_count, 4u);
  EXPECT_EQ(vs.constants[0].cls, 3u);  // column-major matrix
}

TEST(EffectCompiler, BinaryFollowsTheLayoutConventions) {
  std::vector<uint8_t> bytes;
  Compile(kEverything, &bytes);
  // Reads one word at a byte offset. The bounds check is made on the last of the four bytes, and
  // the pointer then steps back three, so an offset too close to the end throws instead of reading
  // past it. memcpy avoids any demand on alignment.
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, &bytes.at(at + 3) - 3, 4);
    return v;
  };
  EXPECT_EQ(u32(0), kEffectTag);
  // The word after the tag is the size of the data block that starts at byte 8. It has to be a
  // multiple of four to keep the records behind it aligned.
  const uint32_t data = u32(4);
  EXPECT_EQ(data % 4, 0u);
  EXPECT_EQ(u32(8), 0u);  // offset 0 names nothing
  // The counts follow the data block: with a data size of 100 they would start at byte 108. The
  // last count is one more than the number of objects, since numbering starts at 1: 16 objects
  // give 17.
  const size_t records = 8 + data;
  EXPECT_EQ(u32(records), 15u);      // parameters
  EXPECT_EQ(u32(records + 4), 2u);   // techniques
  EXPECT_EQ(u32(records + 8), 4u);   // shader slots: one shader parameter and three passes
  // Objects, numbered from 1: a string, 3 string annotations, 2 textures, a shader
  // parameter, 3 Texture references and 6 inline, referenced or NULL shader states.
  EXPECT_EQ(u32(records + 12), 1u + 1 + 3 + 2 + 1 + 3 + 6);
  EXPECT_EQ(bytes.size() % 4, 0u);
}

// MojoShader's effect reader is an independent second opinion on the format.
void* MojoCompile(const char*, const unsigned char* tokens, const unsigned int size,
                  const MOJOSHADER_swizzle*, const unsigned int, const MOJOSHADER_samplerMap*,
                  const unsigned int) {
  // The parsed data itself serves as the shader handle, so no graphics device is needed. The const
  // is cast away because the callback returns a plain void pointer, and MojoDelete must be able to
  // free it later.
  return const_cast<MOJOSHADER_parseData*>(MOJOSHADER_parse(MOJOSHADER_PROFILE_BYTECODE,
                                                            nullptr, tokens, size, nullptr, 0,
                                                            nullptr, 0, nullptr, nullptr, nullptr));
}
void MojoAddRef(void*) {}
// Releases what MojoCompile allocated; MojoShader calls it for the shaders of an effect being
// deleted.
void MojoDelete(void* shader) { MOJOSHADER_freeParseData(static_cast<MOJOSHADER_parseData*>(shader)); }
// The handle already is the parse data, so a cast is enough.
MOJOSHADER_parseData* MojoParseData(void* shader) { return static_cast<MOJOSHADER_parseData*>(shader); }
// The binding and mapping callbacks matter when an effect is applied for drawing. The test only
// reads the effect, so they do nothing.
void MojoBind(void*, void*) {}
// Both outputs are set so that a caller never sees uninitialised pointers.
void MojoBound(void** v, void** p) { *v = *p = nullptr; }
void MojoMap(float**, int**, unsigned char**, float**, int**, unsigned char**) {}
void MojoUnmap() {}
const char* MojoError() { return ""; }

// Hands the binary to MojoShader with the callbacks above; the context starts zeroed, so fields
// not set here are null. The caller owns the returned effect and frees it with
// MOJOSHADER_deleteEffect. Parse problems arrive in its error list, so a non-null result is not
// yet a success.
const MOJOSHADER_effect* MojoRead(const std::vector<uint8_t>& bytes) {
  MOJOSHADER_effectShaderContext ctx{};
  ctx.compileShader = MojoCompile;
  ctx.shaderAddRef = MojoAddRef;
  ctx.deleteShader = MojoDelete;
  ctx.getParseData = MojoParseData;
  ctx.bindShaders = MojoBind;
  ctx.getBoundShaders = MojoBound;
  ctx.mapUniformBufferMemory = MojoMap;
  ctx.unmapUniformBufferMemory = MojoUnmap;
  ctx.getError = MojoError;
  return MOJOSHADER_compileEffect(bytes.data(), static_cast<unsigned>(bytes.size()), nullptr, 0, nullptr, 0,
                                  &ctx);
}

// MojoShader reads inline shaders only, so its copy of the source has the shader
// parameter reference replaced by an inline shader.
TEST(EffectCompiler, MojoShaderReadsTheSameParametersAndTechniques) {
  std::string text = kEverything;
  const std::string ref = "PixelShader = <Shared_PS>;";
  // If the reference is no longer spelled this way in the source, find returns npos and replace
  // throws, so the test cannot silently run on the unchanged text.
  text.replace(text.find(ref), ref.size(), "PixelShader = asm { ps_2_0\n mov oC0, c2 };");
  std::vector<uint8_t> bytes;
  // Compiled from the altered text, so that the expected side and the binary given to MojoShader
  // describe the same effect.
  const Effect source = Compile(text, &bytes);
  const MOJOSHADER_effect* mojo = MojoRead(bytes);
  ASSERT_NE(mojo, nullptr);
  if (mojo->error_count != 0) {
    // The message belongs to the effect, so it is copied before the effect is deleted, and the
    // failure is reported from the copy.
    const std::string error = mojo->errors[0].error;
    MOJOSHADER_deleteEffect(mojo);
    FAIL() << error;
  }
  // Equal counts are needed before the loop uses one index for both lists.
  ASSERT_EQ(mojo->param_count, static_cast<int>(source.parameters.size()));
  for (int i = 0; i < mojo->param_count; ++i) {
    const MOJOSHADER_effectParam& p = mojo->params[i];
    const Parameter& s = source.parameters[static_cast<size_t>(i)];
    EXPECT_STREQ(p.value.name, s.name.c_str());
    // The enums of the two libraries are different types; casting both to integers checks that
    // their numeric codes agree, which is what the binary stores.
    EXPECT_EQ(static_cast<uint32_t>(p.value.type.parameter_type), static_cast<uint32_t>(s.type.type)) << s.name;
    EXPECT_EQ(static_cast<uint32_t>(p.value.type.parameter_class), static_cast<uint32_t>(s.type.cls)) << s.name;
    EXPECT_EQ(p.annotation_count, s.annotations.size()) << s.name;
  }
  ASSERT_EQ(mojo->technique_count, 2);
  EXPECT_STREQ(mojo->techniques[0].name, "Main");
  EXPECT_STREQ(mojo->techniques[1].name, "Fixed");
  ASSERT_EQ(mojo->techniques[0].pass_count, 2u);
  EXPECT_STREQ(mojo->techniques[0].passes[0].name, "First");
  // The same 18 states that the states test counts as 14 tabled plus 4.
  EXPECT_EQ(mojo->techniques[0].passes[0].state_count, 18u);
  EXPECT_FLOAT_EQ(mojo->params[0].value.valuesF[0], 0.5f);
  MOJOSHADER_deleteEffect(mojo);
}

TEST(EffectCompiler, ReaderRejectsEveryTruncationWithoutReadingPastTheEnd) {
  std::vector<uint8_t> bytes;
  Compile(kEverything, &bytes);
  // Cuts the binary at each word boundary, from nothing up to one word short of the whole. The
  // full size is left out, because that one has to read.
  for (size_t size = 0; size < bytes.size(); size += 4) {
    // A separate copy that ends at the cut, so the removed bytes do not follow it in the same
    // buffer.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    EXPECT_THROW(ReadEffect(cut), ReadError) << "size " << size;
  }
}

// Every effect source of content/effects compiles with the shared headers, reads back, and
// has the techniques and parameters of its entry in the contract table; every entry has
// its source.
TEST(EffectContracts, EveryEffectSourceMeetsItsContract) {
  // File names without their extension are the keys that link a source to its contract, so the
  // name of an .fx file must match the contract's source exactly.
  std::vector<std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(ZV_EFFECT_SOURCE_DIR)) {
    if (entry.path().extension() == ".fx") sources.push_back(entry.path().stem().string());
  }
  // One direction of the check: a contract without a source fails. The loop after it takes the
  // other direction, a source without a contract.
  for (const test::EffectContract& c : test::EffectContracts()) {
    EXPECT_NE(std::find(sources.begin(), sources.end(), c.source), sources.end())
        << "the contract of " << c.source << " has no content/effects/" << c.source << ".fx";
  }
  for (const std::string& source : sources) {
    // Adds the effect's name to each failure below, including those whose own message gives just a
    // parameter.
    SCOPED_TRACE(source);
    const test::EffectContract* contract = test::FindContract(source);
    // Asserted because the contract is dereferenced below; a missing one ends the test, leaving
    // the sources after it unchecked.
    ASSERT_NE(contract, nullptr) << source << ".fx has no entry in tests/content/effect_contracts.cpp";
    const std::string path = std::string(ZV_EFFECT_SOURCE_DIR) + "/" + source + ".fx";
    // Compiles from the real file, with the source folder as include folder, and reads the result
    // back, so the contract is held against the binary and not against the parsed source.
    const Effect e = ReadEffect(CompileEffectFile(path, {ZV_EFFECT_SOURCE_DIR}).bytes);
    // The contract is a minimum: techniques and parameters the effect has beyond it are accepted.
    for (const std::string& name : contract->techniques) {
      EXPECT_TRUE(std::any_of(e.techniques.begin(), e.techniques.end(),
                              [&](const Technique& t) { return t.name == name; }))
          << "technique " << name;
    }
    for (const test::ParamContract& want : contract->parameters) {
      const Parameter* p = e.FindParameter(want.name);
      ASSERT_NE(p, nullptr) << "parameter " << want.name;
      // The contract table has enums of its own in the test namespace, so both sides are compared
      // as integers.
      EXPECT_EQ(static_cast<uint32_t>(p->type.cls), static_cast<uint32_t>(want.cls)) << want.name;
      // A contract that asks for a texture accepts whichever texture type the source declares,
      // Texture2D as well as plain Texture. Type code, rows, columns and elements are compared for
      // other parameters only.
      if (want.type == test::ParamType::Texture) {
        EXPECT_TRUE(p->type.IsTexture()) << want.name;
      } else {
        EXPECT_EQ(static_cast<uint32_t>(p->type.type), static_cast<uint32_t>(want.type)) << want.name;
        EXPECT_EQ(p->type.rows, want.rows) << want.name;
        EXPECT_EQ(p->type.columns, want.columns) << want.name;
        EXPECT_EQ(p->type.elements, want.elements) << want.name;
      }
    }
  }
}

// Keeps declaration order, which after preprocessing is the order in which the headers were
// merged; the include tests rely on that.
std::vector<std::string> ParameterNames(const Effect& e) {
  std::vector<std::string> names;
  for (const Parameter& p : e.parameters) names.push_back(p.name);
  return names;
}

// Compiles `source` and returns the error it fails with.
CompileError ErrorOf(const std::string& source) {
  // An accepted source is recorded as a failure without stopping, since a function that returns a
  // value cannot use a fatal assertion. The blank error returned then makes the caller's own
  // checks fail as well. Exceptions of another type pass through.
  try {
    Compile(source);
  } catch (const CompileError& e) {
    return e;
  }
  ADD_FAILURE() << "accepted: " << source;
  return CompileError("", 0, "");
}

TEST(EffectPreprocessor, IncludesComeFromBesideTheFileThenFromTheIncludeFolders) {
  // Each name proves one step of the search. local.fxh exists only beside the source and
  // shared.fxh only in lib. both.fxh exists in both places, and NearBoth shows that the neighbour
  // wins. nested.fxh is in lib and includes inner.fxh, which is found beside it there, not beside
  // test.fx.
  const Effect e = Compile(
      "#include \"local.fxh\"\n#include \"shared.fxh\"\n#include \"both.fxh\"\n#include <nested.fxh>\n");
  EXPECT_THAT(ParameterNames(e), ::testing::ElementsAre("Local", "Shared", "NearBoth", "Inner"));
}

TEST(EffectPreprocessor, GuardsAndPragmaOnceReadAHeaderOnce) {
  const Effect e = Compile(
      "#include \"shared.fxh\"\n#include \"shared.fxh\"\n#include \"once.fxh\"\n#include \"once.fxh\"\n");
  EXPECT_THAT(ParameterNames(e), ::testing::ElementsAre("Shared", "Once"));
  // Without a guard the second copy declares again, and the error points into the header.
  const CompileError twice = ErrorOf("#include \"unguarded.fxh\"\n#include \"unguarded.fxh\"\n");
  EXPECT_EQ(twice.file(), "lib/unguarded.fxh");
  EXPECT_EQ(twice.line(), 2);
  EXPECT_THAT(twice.message(), HasSubstr("declared twice"));
}

TEST(EffectPreprocessor, ErrorsNameTheFileAndLineTheTextCameFrom) {
  struct Case {
    const char* source;
    const char* file;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"float A;\n#include \"bad.fxh\"\n", "lib/bad.fxh", 3, "unknown type"},
      {"#include \"open_guard.fxh\"\n", "lib/open_guard.fxh", 1, "without #endif"},
      {"#include \"self.fxh\"\n", "lib/self.fxh", 1, "nest more than"},
      {"#include \"shared.fxh\"\nfloat A = 1\nfloat B;\n", "test.fx", 3, "expected ';'"},
      {"technique T { pass {\n#include \"states.fxh\"\n PixelShader = asm {\n ps_2_0\n frobnicate r0\n }; } }",
       "test.fx", 5, "shader: "},
  };
  for (const Case& c : cases) {
    const CompileError e = ErrorOf(c.source);
    EXPECT_EQ(e.file(), c.file) << c.source;
    EXPECT_EQ(e.line(), c.line) << c.source;
    EXPECT_THAT(e.message(), HasSubstr(c.message)) << c.source;
  }
}

// A header can hold pass states or the text of a shader: the result is the same as the
// text written in place.
TEST(EffectPreprocessor, HeadersMayHoldPassStatesAndShaderText) {
  std::vector<uint8_t> included, inline_text;
  Compile("float4 C : register(c0);\ntechnique T { pass {\n#include \"states.fxh\"\n"
          " PixelShader = asm {\n#include \"body.fxh\"\n }; } }",
          &included);
  Compile("float4 C : register(c0);\ntechnique T { pass {\nZEnable = false;\nCullMode = None;\n"
          " PixelShader = asm {\nps_2_0\nmov oC0, c0\n }; } }",
          &inline_text);
  // Comparing whole binaries shows that nothing about the include, such as a file name or a line
  // number, ends up in the output.
  EXPECT_EQ(included, inline_text);
}

TEST(EffectCompiler, BraceInAnAsmCommentDoesNotCloseTheBlock) {
  std::vector<uint8_t> commented, plain;
  Compile("float4 C : register(c0);\ntechnique T { pass { PixelShader = asm {\n ps_2_0 // opens {\n"
          " ; a } in a comment\n /* and } here */ mov oC0, c0 // }\n }; } }",
          &commented);
  Compile("float4 C : register(c0);\ntechnique T { pass { PixelShader = asm {\n ps_2_0\n mov oC0, c0\n }; } }",
          &plain);
  EXPECT_EQ(commented, plain);
}

// Integer and boolean constants read by a shader enter its constant table in their
// register sets (INT4 1, BOOL 0), so D3DX uploads them.
TEST(EffectCompiler, IntAndBoolRegistersEnterTheConstantTable) {
  // The shader reads i1, b2 and c0, which are bound to parameters, and i0, which it defines with
  // defi. The declarations stand in another order than the expected table, so the table cannot
  // simply copy the source order.
  const Effect e = Compile(
      "int4 Steps : register(i1) = {2, 0, 1, 0};\nbool Bright : register(b2) = true;\n"
      "float4 Step : register(c0);\n"
      "technique T { pass { VertexShader = asm {\n vs_2_0\n defi i0, 1, 0, 0, 0\n dcl_position v0\n"
      " mov r0, c0\n rep i1\n add r0, r0, c0\n endrep\n rep i0\n endrep\n if b2\n add r0, r0, c0\n endif\n"
      " mov oD0, r0\n mov oPos, v0\n }; } }");
  ConstantTable table;
  ASSERT_TRUE(ReadConstantTable(e.techniques[0].passes[0].states[0].value.shader.bytecode, &table));
  struct Expected {
    const char* name;
    uint32_t set, index, count, cls, type;
  };
  // i0 is defined by the shader itself and so is no parameter.
  const Expected want[] = {{"Bright", 0, 2, 1, 0, 1}, {"Step", 2, 0, 1, 1, 3}, {"Steps", 1, 1, 1, 1, 2}};
  // Here the expected order is b2, c0, i1, which follows the register letter and not the register
  // set numbers 0, 2, 1.
  ASSERT_EQ(table.constants.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const ShaderConstant& c = table.constants[i];
    EXPECT_EQ(c.name, want[i].name);
    EXPECT_EQ(c.register_set, want[i].set) << c.name;
    EXPECT_EQ(c.register_index, want[i].index) << c.name;
    EXPECT_EQ(c.register_count, want[i].count) << c.name;
    EXPECT_EQ(c.cls, want[i].cls) << c.name;
    EXPECT_EQ(c.type, want[i].type) << c.name;
  }
}

// A row-major matrix is a MATRIX_ROWS parameter and constant, one register per row; the
// default packing stays column-major.
TEST(EffectCompiler, RowMajorMatricesKeepTheirRowsInRegisters) {
  // Both matrices have 4 rows and 3 columns and differ only in packing. The shader reads just the
  // first register of each, c4 and c8, yet the table has to cover the whole matrix.
  const Effect e = Compile(
      "row_major float4x3 Rows : register(c4);\ncolumn_major float4x3 Columns : register(c8);\n"
      "technique T { pass { VertexShader = asm {\n vs_2_0\n dcl_position v0\n"
      " mul r0, v0.x, c4\n add r0, r0, c8\n mov oPos, r0\n }; } }");
  // Packing changes the class alone; rows and columns stay 4 and 3 for both parameters.
  EXPECT_EQ(e.FindParameter("Rows")->type, (TypeDesc{ParamType::Float, ParamClass::MatrixRows, 4, 3, 0}));
  EXPECT_EQ(e.FindParameter("Columns")->type, (TypeDesc{ParamType::Float, ParamClass::MatrixColumns, 4, 3, 0}));
  ConstantTable table;
  ASSERT_TRUE(ReadConstantTable(e.techniques[0].passes[0].states[0].value.shader.bytecode, &table));
  // Asserted because entries 0 and 1 are used below. Rows comes first as it sits at c4, before
  // Columns at c8.
  ASSERT_EQ(table.constants.size(), 2u);
  EXPECT_EQ(table.constants[0].name, "Rows");
  EXPECT_EQ(table.constants[0].cls, 2u);
  EXPECT_EQ(table.constants[0].register_count, 4u);  // one per row
  EXPECT_EQ(table.constants[1].name, "Columns");
  EXPECT_EQ(table.constants[1].cls, 3u);
  EXPECT_EQ(table.constants[1].register_count, 3u);  // one per column
}

TEST(EffectCompiler, ReadBackRefusesDamagedOutputNamingTheFile) {
  std::vector<uint8_t> bytes;
  Compile(kEverything, &bytes);
  // The intact binary must pass first; otherwise the rejection below could have a cause other than
  // the cut.
  EXPECT_NO_THROW(CheckReadsBack(bytes, "every.fx"));
  // Removes just the last word, the smallest cut that keeps the size a multiple of four.
  bytes.resize(bytes.size() - 4);
  try {
    CheckReadsBack(bytes, "every.fx");
    FAIL() << "a truncated effect read back";
  } catch (const CompileError& e) {
    EXPECT_EQ(e.file(), "every.fx");
    // The fault is in the output and has no source line, so the message goes from the file name
    // straight to "error", without the line number that source errors carry.
    EXPECT_THAT(std::string(e.what()), HasSubstr("every.fx: error: the compiled effect does not read back"));
  }
}

// One rejected source: its text, the line the error must name, counted from 1, and a fragment the
// message must contain.
struct BadSource {
  const char* source;
  int line;
  const char* message;
};

// The case as its test name shows it (gtest would print the struct's bytes).
void PrintTo(const BadSource& bad, std::ostream* os) { *os << "line " << bad.line << ", " << bad.message; }

// Needs no set-up of its own; it exists to carry the BadSource parameter to the test below.
class MalformedSource : public ::testing::TestWithParam<BadSource> {};

// Runs once for each BadSource. It checks the file, line and message separately, and then the
// combined text, which has to begin the way compilers report errors, for example "test.fx:3:
// error: ". Only a CompileError is caught, so any other exception fails the case.
TEST_P(MalformedSource, IsRejectedWithFileLineAndReason) {
  const BadSource& bad = GetParam();
  try {
    Compile(bad.source);
    FAIL() << "accepted: " << bad.source;
  } catch (const CompileError& e) {
    EXPECT_EQ(e.file(), "test.fx");
    EXPECT_EQ(e.line(), bad.line) << e.what();
    EXPECT_THAT(e.message(), HasSubstr(bad.message));
    EXPECT_THAT(std::string(e.what()), HasSubstr("test.fx:" + std::to_string(bad.line) + ": error: "));
  }
}


INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSource,
    ::testing::Values(
        BadSource{"float2 A = {1, 2, 3};", 1, "3 components"},
        BadSource{"float A = 1;\n\nfloat A = 2;", 3, "declared twice"},
        BadSource{"floot A;", 1, "unknown type"},
        BadSource{"\nrow_major float4 V;", 2, "for matrix parameters only"},
        BadSource{"float2x2 M = {1, 0, 0, 1};", 1, "matrix parameters take no default"},
        BadSource{"float A = 1\ntechnique T { pass { } }", 2, "expected ';'"},
        BadSource{"int A = 1.5;", 1, "integer"},
        BadSource{"string S = \"open;\n", 1, "not closed"},
        BadSource{"/* never closed\n\n", 1, "comment is not closed"},
        BadSource{"#include \"x.fx\"\n", 1, "cannot open include file 'x.fx'"},
        BadSource{"float A;\n#define B 1\n", 2, "#define with a value is not supported"},
        BadSource{"#ifndef A\nfloat A;\n", 1, "without #endif"},
        BadSource{"float A;\n#endif\n", 2, "#endif without #ifdef"},
        BadSource{"#if 1\n#endif\n", 1, "#if is not supported"},
        BadSource{"\n#error stop\n", 2, "'#error' is not supported"},
        BadSource{"#include x.fxh\n", 1, "expected #include \"file\""},
        BadSource{"#pragma pack\n", 1, "only #pragma once"},
        BadSource{"float A : register(i0);", 1, "cannot live in register i0"},
        BadSource{"int A : register(c0);", 1, "cannot live in register c0"},
        BadSource{"bool A : register(i0);", 1, "cannot live in register i0"},
        BadSource{"float4 A : register(c0);\nfloat4x4 M : register(c2);\nfloat B : register(c5);", 3,
                  "shares a register with 'M'"},
        BadSource{"technique X { pass {\n VertexShader = asm {\n vs_2_0\n dcl_position v0\n"
                  " rep i0\n mov oPos, v0\n endrep\n }; } }", 2, "register i0 is read but no parameter"},
        BadSource{"technique X { pass {\n VertexShader = asm {\n vs_2_0\n dcl_position v0\n"
                  " mov oPos, v0\n if b1\n mov oPos, -v0\n endif\n }; } }", 2,
                  "register b1 is read but no parameter"},
        BadSource{"float A : register(s0);", 1, "cannot live in register"},
        BadSource{"technique T { }", 1, "no pass"},
        BadSource{"technique T { pass { } }\ntechnique T { pass { } }", 2, "declared twice"},
        BadSource{"texture T;\ntechnique X { pass { Texture[0] = <U>; } }", 2, "not a declared parameter"},
        BadSource{"float F;\ntechnique X { pass { Texture[0] = <F>; } }", 2, "not a texture"},
        BadSource{"technique X {\n pass {\n  ZEnabel = true;\n }\n}", 3, "unknown or unsupported state"},
        BadSource{"technique X {\n pass {\n  SrcBlend = Banana;\n }\n}", 3, "not a value of state SrcBlend"},
        BadSource{"technique X { pass {\n ColorOp[16] = Modulate; } }", 2, "index from 0 to 15"},
        BadSource{"sampler S = sampler_state {\n Lighting = true; };", 2, "not allowed in a sampler_state"},
        BadSource{"technique X { pass {\n PixelShader = asm { vs_2_0\n mov oPos, v0 }; } }", 2,
                  "pixel shader is expected"},
        BadSource{"technique X { pass {\n PixelShader = asm {\n ps_2_0\n frobnicate r0\n }; } }", 4,
                  "shader: "},
        BadSource{"technique X { pass {\n PixelShader = asm {\n ps_2_0\n mov oC0, c3\n }; } }", 2,
                  "register c3 is read but no parameter"},
        BadSource{"technique X { pass {\n PixelShader = asm { ps_1_1\n mov r0, v0 }; } }", 2,
                  "2.0 and 3.0"},
        BadSource{"technique X { pass { PixelShader = asm { ps_2_0 mov oC0, c0 ", 1, "asm block is not closed"}));

}  // namespace
}  // namespace zv::fx
