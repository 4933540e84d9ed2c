// The bounded reader of compiled effects that the player runs before D3DXCreateEffect
// (resources/core/effect_file.h): it takes every effect the build makes and every
// construct of the format that D3DX loads, refuses every truncated file and what D3DX would
// misread, and reads nothing outside the buffer whatever the bytes (the sanitizers watch).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "effect_compiler.h"
#include "fx_file_builder.h"
#include "resources/core/effect_file.h"
#include "resources/core/shader_bytecode_check.h"

namespace zv::test {
namespace {

using ::testing::HasSubstr;
using namespace fxraw;

// Every effect source in the repository, compiled as the build compiles it.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuiltEffects() {
  // Each directory is listed without its subdirectories and in whatever order the file system
  // gives, so callers may count the effects and print their names but must not rely on a position.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  for (const char* dir : {ZV_SOURCE_DIR "/content/effects", ZV_SOURCE_DIR "/tests/tools", ZV_SOURCE_DIR "/tests/resources", ZV_SOURCE_DIR "/tests/support"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".fx") continue;
      out.emplace_back(entry.path().filename().string(),
                       fx::CompileEffectFile(entry.path().string(), {ZV_SOURCE_DIR "/content/effects"}).bytes);
    }
  }
  return out;
}

// Folds the reader's verdict into one string that tests can compare: empty means accepted,
// anything else says why not. A refusal that leaves the reason empty gets a text of its own,
// because returning it unchanged would read as acceptance.
std::string Refusal(const std::vector<uint8_t>& bytes) {
  std::string reason;
  if (fxfile::CheckEffectFile(bytes.data(), bytes.size(), &reason)) return "";
  return reason.empty() ? "refused without a reason" : reason;
}

TEST(EffectFile, AcceptsEveryEffectTheBuildMakes) {
  const auto effects = BuiltEffects();
  // The loop below passes on an empty list, so the count has a floor. Removing effect sources may
  // mean lowering it.
  EXPECT_GE(effects.size(), 8u);
  for (const auto& [name, bytes] : effects) EXPECT_EQ(Refusal(bytes), "") << name;
}

TEST(EffectFile, AcceptsEveryConstructOfTheFormatThatD3DXLoads) {
  // The file's bytes die with the lambda, so whatever is checked below has to be owned by the
  // EffectFile and not point into the buffer it was read from.
  const fxfile::EffectFile e = [] {
    const std::vector<uint8_t> bytes = Write(EveryFormatConstruct());
    return fxfile::ReadEffectFile(bytes.data(), bytes.size());
  }();
  // Nine parameters come from the sample's list, and "Samp" and "Samps" are pushed after them.
  ASSERT_EQ(e.parameters.size(), 11u);
  const fxfile::Type& lights = e.parameters[kParamLights].type;
  EXPECT_EQ(lights.cls, fxfile::kStruct);
  EXPECT_EQ(lights.elements, 2u);
  ASSERT_EQ(lights.members.size(), 2u);
  EXPECT_EQ(lights.members[0].name, "dir");
  // Two elements of a three-float "dir" and a one-float "power": 2 * (3 + 1) = 8 DWORDs.
  EXPECT_EQ(e.parameters[kParamLights].value.data.size(), 8u);
  // An array of objects holds one id per element, and the sample numbers them consecutively.
  EXPECT_EQ(e.parameters[kParamTextures].value.objects, (std::vector<uint32_t>{kIdTextures, kIdTextures + 1}));
  EXPECT_EQ(e.parameters[kParamSamps].value.samplers.size(), 2u);
  EXPECT_EQ(e.parameters[kParamColor].annotations.size(), 4u);
  EXPECT_EQ(e.techniques.at(0).passes.at(0).states.size(), 9u);
  // Three belong to sampler parameters (one for "Samp", two for "Samps"), five to states of "Main"
  // and one to the single state of "Select".
  EXPECT_EQ(e.resources.size(), 9u);
}

TEST(EffectFile, RefusesEveryTruncation) {
  for (const auto& [name, bytes] : BuiltEffects()) {
    // Starts at the empty file and stops one byte short of the whole one, which is the only length
    // that may be accepted. Cuts inside a DWORD are tried as well as cuts between records.
    for (size_t size = 0; size < bytes.size(); ++size) {
      // The prefix is copied instead of passing the full buffer with a smaller size, so that a
      // read past the cut leaves the allocation and the sanitizers notice it.
      EXPECT_NE(Refusal(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size))), "")
          << name << " cut to " << size;
    }
  }
  // The sample gets the same cuts because it holds constructs that the built effects lack, such as
  // structs and array selectors.
  const std::vector<uint8_t> sample = Write(EveryFormatConstruct());
  for (size_t size = 0; size < sample.size(); ++size)
    EXPECT_NE(Refusal(std::vector<uint8_t>(sample.begin(), sample.begin() + long(size))), "") << "cut to " << size;
}

// Every DWORD of every effect replaced by values that make counts, offsets, sizes and ids
// large, small or off by one: the reader reads inside the buffer (the sanitizers would
// stop it otherwise) and refuses most of them.
TEST(EffectFile, CorruptedCopiesAreReadInsideTheBuffer) {
  // The list is not const because the hand-made sample joins it, which puts the constructs that
  // the compiler does not write through the same damage.
  auto effects = BuiltEffects();
  effects.emplace_back("sample", Write(EveryFormatConstruct()));
  for (const auto& [name, bytes] : effects) {
    size_t refused = 0, tried = 0;
    // Steps by whole DWORDs, the unit in which the format stores its counts, offsets and ids. The
    // bound is written as at + 4 so that a tail shorter than a DWORD is left alone.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      uint32_t original;
      std::memcpy(&original, &bytes[at], 4);
      // For an original of 2 the derived values are 3, 1, 6, 0x80000002 and 0x200. Arithmetic on
      // uint32_t wraps, so 0 - 1 gives 0xFFFFFFFF and is simply tried a second time.
      for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, original + 1, original - 1, original + 4,
                             original ^ 0x80000000u, original << 8}) {
        // Writing back the same value is no damage, and its acceptance would count against the
        // ratio. An original of 0 drops out twice, as 0 and as 0 << 8, leaving six tries.
        if (value == original) continue;
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(&damaged[at], &value, 4);
        ++tried;
        refused += Refusal(damaged) != "";
      }
    }
    // Only a share can be demanded, since a changed float or shader constant may still make a
    // valid effect. More than a quarter refused shows that the reader does look at the values; the
    // main check is that no read leaves the buffer.
    EXPECT_GT(refused, tried / 4) << name;
  }
}

// One row of the damage table. The edit is made on the RawEffect before it is written, so the
// lengths and offsets that Write derives still fit, and only the fault itself is left to refuse.
// The reason need only be a part of the reader's message.
struct Damage {
  const char* what;
  std::function<void(RawEffect&)> apply;
  const char* reason;
};

// The index is the position in the list that EveryFormatConstruct gives to the first pass of
// "Main", so inserting a state there shifts the rows below. The reference lets a row edit the
// state in place.
RawState& MainState(RawEffect& e, size_t i) { return e.techniques[0].passes[0].states[i]; }
// Finds the resource of a state by technique and state number; the pass is not compared, as each
// technique of the sample has one. Sampler resources share technique 0xFFFFFFFF and state 0, so
// there the parameter index must be that of "Samp". A miss throws, which keeps a row from passing
// on an undamaged file.
RawResource& ResourceFor(RawEffect& e, uint32_t technique, uint32_t state) {
  for (RawResource& r : e.resources) {
    if (r.technique == technique && r.state == state && (technique != 0xFFFFFFFFu || r.index == kParamSamp)) return r;
  }
  throw std::logic_error("no such resource");
}

// What D3DX would read outside its buffer, misread as another type, or dereference as a
// pointer that is none, in the sample made well-formed otherwise.
const Damage kDamage[] = {
    {"an unknown state", [](RawEffect& e) { MainState(e, 5).op = 179; }, "a state D3DX does not know"},
    {"a texture state holding a float", [](RawEffect& e) { MainState(e, 7) = NumberState(164, 0, 3, 1); },
     "a texture state given another value"},
    {"a pixel shader state holding a vertex shader",
     [](RawEffect& e) { MainState(e, 2).type.type = 16; }, "a pixel shader state given another value"},
    {"a render state holding a texture", [](RawEffect& e) { MainState(e, 0) = ObjectState(0, 7, kIdPsReference); },
     "a state that takes a number given another value"},
    {"a transform given a vector", [](RawEffect& e) { MainState(e, 6) = {125, 0, Vector("", 4), Dwords({0, 0, 0, 0})}; },
     "a transform state not given a 4 x 4 matrix"},
    {"a light beyond the eighth", [](RawEffect& e) { MainState(e, 4).index = 8; }, "a light state of a light above 7"},
    {"a light colour given a float", [](RawEffect& e) { MainState(e, 4).type = Scalar(""); MainState(e, 4).value = Dwords({0}); },
     "a light state given too small a value"},
    {"a render state inside a sampler",
     [](RawEffect& e) { e.parameters[kParamSamp].value.samplers[0][1] = NumberState(7, 2); },
     "a sampler holding a state that is no sampler state"},
    {"a struct of type float", [](RawEffect& e) { e.parameters[kParamLight].type.type = 3; },
     "a struct of a type other than void"},
    {"a struct holding a texture",
     [](RawEffect& e) { e.parameters[kParamLight].type.members[1] = Object("power", 7); },
     "a struct member that is an object"},
    {"a matrix of five columns", [](RawEffect& e) { MainState(e, 6).type.columns = 5; }, "a number of more than 4 x 4"},
    {"an unnamed parameter", [](RawEffect& e) { e.parameters[kParamIndex].type.name = ""; }, "a parameter without a name"},
    {"an object id out of range", [](RawEffect& e) { e.parameters[kParamTex].value = Dwords({kSampleObjects}); },
     "object id out of range"},
    {"an object id held twice", [](RawEffect& e) { e.parameters[kParamTex].value = Dwords({kIdLabel}); },
     "an object id given to two objects"},
    {"object data nobody holds", [](RawEffect& e) { e.objects.push_back({0, Text("x")}); },
     "object data for an object no parameter holds"},
    {"a string without its NUL", [](RawEffect& e) { e.objects[1].bytes = {'a', 'b', 'c', 'd'}; },
     "a string without its terminating NUL"},
    {"a shader without an end token",
     [](RawEffect& e) { e.objects[2].bytes.resize(e.objects[2].bytes.size() - 4); }, "shader without an end token"},
    {"a pixel shader object holding a vertex shader",
     [](RawEffect& e) { e.objects[2].bytes = Bytes(PassThroughVertexShader()); }, "not a pixel shader"},
    {"a constant name outside its table",
     [](RawEffect& e) {
       // The table's offsets are in bytes and "Color" gives a table of 104 bytes, so a name at
       // 0x10000 lies far outside. The DWORD replaced is the first of the constant's record, its
       // name offset.
       std::vector<uint32_t> code = PixelShaderReadingC0("Color");
       code[3 + 7] = 0x10000;  // after the version, the comment token, the tag and the header
       e.objects[2].bytes = Bytes(code);
     },
     "constant name outside the table"},
    {"an empty comment before a table tag",
     [](RawEffect& e) {
       // The high half of the inserted comment token is 0, so the tag after it is not part of the
       // comment. Skipping by length would arrive at the tag as if it were an instruction.
       std::vector<uint32_t> code = PixelShaderReadingC0("Color");
       code.insert(code.begin() + 1, {0x0000FFFEu, 0x42415443u});  // D3DX takes 'CTAB' for its tag
       e.objects[2].bytes = Bytes(code);
     },
     "empty comment before a section tag"},
    {"a comment longer than its shader",
     [](RawEffect& e) {
       // A comment's length sits in the upper 16 bits, so this adds 64 DWORDs: 27 become 91, in a
       // shader of 33 DWORDs in total.
       std::vector<uint32_t> code = PixelShaderReadingC0("Color");
       code[1] += 0x00400000u;
       e.objects[2].bytes = Bytes(code);
     },
     "comment runs past the end of its stream"},
    {"an expression without a constant table or an end token",
     [](RawEffect& e) {
       // The first comment after the version is the constant table. Its length counts the DWORDs
       // after its token, so the erased range covers the token and that many more. Overwriting the
       // last DWORD then removes the end token.
       std::vector<uint32_t> code = LiteralExpression(1.0);
       code.erase(code.begin() + 1, code.begin() + 2 + (code[1] >> 16));
       code.back() = 0;
       ResourceFor(e, 0, 0).bytes = Bytes(code);
     },
     "expression without an end token"},
    {"an expression reading a literal it does not have",
     [](RawEffect& e) {
       // Positions are counted from the back because the tail is fixed: the end token, the
       // output's three DWORDs, then the input's offset as fifth from last. Valid literals are 0
       // to 3, which makes 4 the first bad one.
       std::vector<uint32_t> code = LiteralExpression(1.0);
       code[code.size() - 5] = 4;  // the input's offset, past the four literals
       ResourceFor(e, 0, 0).bytes = Bytes(code);
     },
     "preshader literal outside its table"},
    {"an expression of an unknown version",
     [](RawEffect& e) {
       std::vector<uint32_t> code = LiteralExpression(1.0);
       code[0] = 0x12345678u;
       ResourceFor(e, 0, 0).bytes = Bytes(code);
     },
     "preshader of an unknown version"},
    {"an expression register out of range",
     [](RawEffect& e) {
       std::vector<uint32_t> code = LiteralExpression(1.0);
       code[code.size() - 2] = 1u << 20;  // the output's offset
       ResourceFor(e, 0, 0).bytes = Bytes(code);
     },
     "preshader register out of range"},
    {"a reference to a parameter that does not exist", [](RawEffect& e) { ResourceFor(e, 0, 2).bytes = Text("Nothing"); },
     "a state naming a parameter that does not exist"},
    {"a reference past an array's end", [](RawEffect& e) { ResourceFor(e, 0, 7).bytes = Text("Textures[2]"); },
     "a state naming a parameter that does not exist"},
    {"a pixel shader state naming a texture", [](RawEffect& e) { ResourceFor(e, 0, 2).bytes = Text("Tex"); },
     "a pixel shader state given another value"},
    {"a reference without its NUL", [](RawEffect& e) { ResourceFor(e, 0, 2).bytes = {'P', 'S', 'P', 'S'}; },
     "a state's parameter name without its terminating NUL"},
    {"a sampler array's resource without an element",
     [](RawEffect& e) {
       // Both elements of "Samps" have a resource, and ResourceFor does not return those, hence
       // the loop. The value 0xFFFFFFFF is what a sampler that is no array carries.
       for (RawResource& r : e.resources) {
         if (r.index == kParamSamps) r.element = 0xFFFFFFFFu;
       }
     },
     "a sampler resource of an element that does not exist"},
    {"a resource of a state that does not exist", [](RawEffect& e) { ResourceFor(e, 0, 2).state = 9; },
     "a pass resource of a state that does not exist"},
    {"a resource of an unknown use", [](RawEffect& e) { ResourceFor(e, 0, 2).usage = 3; }, "a resource of an unknown use"},
    {"inline data for a texture state", [](RawEffect& e) { ResourceFor(e, 0, 7).usage = 0; },
     "inline data for a state that takes none"},
    {"an array selector naming no array",
     [](RawEffect& e) {
       // The name starts after the length DWORD. Four bytes turn "Shaders" into "PS", a parameter
       // that exists but is no array, while the length stays as it was.
       std::vector<uint8_t>& b = ResourceFor(e, 1, 0).bytes;
       std::memcpy(&b[4], "PS\0\0", 4);
     },
     "an array selector naming no array"},
    {"more objects than the file can hold", [](RawEffect& e) { e.object_count = 0x40000000u; },
     "more objects than the file can hold"},
    {"structs nested too deep",
     [](RawEffect& e) {
       // Each round wraps the type so far in a struct with one member, ending with twenty structs
       // around one float.
       RawType t = Scalar("x");
       for (int depth = 0; depth < 20; ++depth) t = RawType{0, 5, "s", "", 0, 0, 0, {t}};
       e.parameters[kParamLight].type = t;
     },
     "struct members nest too deep"},
    {"a million empty structs",
     [](RawEffect& e) { e.parameters[kParamLight] = Param(RawType{0, 5, "Light", "", 1u << 21, 0, 0, {}}, Dwords({})); },
     "more parameter elements and members than an effect holds"},
};

TEST(EffectFile, RefusesWhatD3DXWouldMisread) {
  // The undamaged sample must pass first; otherwise a refusal in the loop could come from the
  // sample and not from the row.
  ASSERT_EQ(Refusal(Write(EveryFormatConstruct())), "");
  for (const Damage& d : kDamage) {
    // Built anew for each row, so one row's damage does not reach the next.
    RawEffect e = EveryFormatConstruct();
    d.apply(e);
    EXPECT_THAT(Refusal(Write(e)), HasSubstr(d.reason)) << d.what;
  }
}

TEST(EffectFile, RefusesWhatIsNoCompiledEffect) {
  const std::vector<uint8_t> text = Text("technique T { pass { } }");
  EXPECT_THAT(Refusal(text), HasSubstr("not an fx_2_0 effect"));
  EXPECT_THAT(Refusal({}), HasSubstr("not an fx_2_0 effect"));
  // The tag is right, so the refusal has to come from the size. With the 8 bytes before the data
  // region the claim is 0x7FFFFFF8, which does not wrap in 32 bits, against 16 bytes present.
  std::vector<uint8_t> huge = Bytes({0xFEFF0901u, 0x7FFFFFF0u, 0, 0});
  EXPECT_THAT(Refusal(huge), HasSubstr("data region runs past the end"));
}

}  // namespace
}  // namespace zv::test
