/*
 * Answers three questions about a state assignment: which state a name stands for, which number a
 * named value has, and which type the value is stored with. Everything comes from two constant
 * tables that are searched from the top, so there is nothing to set up and no state that changes
 * between calls. A state's entry ties the steps together: its enum table name selects the group of
 * named values to search, and its kind decides the type description. An unknown name is reported
 * through an empty result, and it is up to the caller to turn that into an error.
 */
#include "state_table.h"

#include <cctype>
#include <cstring>

namespace zv::fx {
namespace {

using K = StateValueKind;

// Compares without regard to case, so "ZENABLE" finds "ZEnable". The whole text has to match, not
// just its beginning: "Wrap" does not match "Wrap0". The first argument must be zero-terminated,
// which holds for the literals in the tables.
bool SameText(const char* a, const std::string& b) {
  const size_t n = std::strlen(a);
  // Equal lengths are settled first, which lets the loop index both texts with the same i and
  // never run past the shorter one.
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    // The cast is needed because tolower is only defined for unsigned char values and EOF; a plain
    // char can be negative for bytes above 127, such as those of accented letters.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Operation codes follow D3DX's state table: render states 0-102 in D3DRS order, texture
// stage states 103-120, then FVF 122, the shaders 146/147, Texture 164 and the sampler
// states 165-177. Transforms, lights, materials and shader-constant states are not offered.
constexpr StateInfo kStates[] = {
    {"ZEnable", 0, K::Int, "ZBuffer", true, false},
    {"FillMode", 1, K::Int, "Fill", true, false},
    {"ShadeMode", 2, K::Int, "Shade", true, false},
    {"ZWriteEnable", 3, K::Bool, "", true, false},
    {"AlphaTestEnable", 4, K::Bool, "", true, false},
    {"LastPixel", 5, K::Bool, "", true, false},
    {"SrcBlend", 6, K::Int, "Blend", true, false},
    {"DestBlend", 7, K::Int, "Blend", true, false},
    {"CullMode", 8, K::Int, "Cull", true, false},
    {"ZFunc", 9, K::Int, "Cmp", true, false},
    {"AlphaRef", 10, K::Int, "", true, false},
    {"AlphaFunc", 11, K::Int, "Cmp", true, false},
    {"DitherEnable", 12, K::Bool, "", true, false},
    {"AlphaBlendEnable", 13, K::Bool, "", true, false},
    {"FogEnable", 14, K::Bool, "", true, false},
    {"SpecularEnable", 15, K::Bool, "", true, false},
    {"FogColor", 16, K::Int, "", true, false},
    {"FogTableMode", 17, K::Int, "Fog", true, false},
    {"FogStart", 18, K::Float, "", true, false},
    {"FogEnd", 19, K::Float, "", true, false},
    {"FogDensity", 20, K::Float, "", true, false},
    {"RangeFogEnable", 21, K::Bool, "", true, false},
    {"StencilEnable", 22, K::Bool, "", true, false},
    {"StencilFail", 23, K::Int, "StencilOp", true, false},
    {"StencilZFail", 24, K::Int, "StencilOp", true, false},
    {"StencilPass", 25, K::Int, "StencilOp", true, false},
    {"StencilFunc", 26, K::Int, "Cmp", true, false},
    {"StencilRef", 27, K::Int, "", true, false},
    {"StencilMask", 28, K::Int, "", true, false},
    {"StencilWriteMask", 29, K::Int, "", true, false},
    {"TextureFactor", 30, K::Int, "", true, false},
    {"Wrap0", 31, K::Int, "Wrap", true, false},
    {"Wrap1", 32, K::Int, "Wrap", true, false},
    {"Wrap2", 33, K::Int, "Wrap", true, false},
    {"Wrap3", 34, K::Int, "Wrap", true, false},
    {"Wrap4", 35, K::Int, "Wrap", true, false},
    {"Wrap5", 36, K::Int, "Wrap", true, false},
    {"Wrap6", 37, K::Int, "Wrap", true, false},
    {"Wrap7", 38, K::Int, "Wrap", true, false},
    {"Clipping", 47, K::Bool, "", true, false},
    {"Lighting", 48, K::Bool, "", true, false},
    {"Ambient", 49, K::Int, "", true, false},
    {"FogVertexMode", 50, K::Int, "Fog", true, false},
    {"ColorVertex", 51, K::Bool, "", true, false},
    {"LocalViewer", 52, K::Bool, "", true, false},
    {"NormalizeNormals", 53, K::Bool, "", true, false},
    {"DiffuseMaterialSource", 54, K::Int, "MaterialSource", true, false},
    {"SpecularMaterialSource", 55, K::Int, "MaterialSource", true, false},
    {"AmbientMaterialSource", 56, K::Int, "MaterialSource", true, false},
    {"EmissiveMaterialSource", 57, K::Int, "MaterialSource", true, false},
    {"ClipPlaneEnable", 59, K::Int, "", true, false},
    {"PointSize", 60, K::Float, "", true, false},
    {"PointSize_Min", 61, K::Float, "", true, false},
    {"PointSize_Max", 62, K::Float, "", true, false},
    {"PointSpriteEnable", 63, K::Bool, "", true, false},
    {"PointScaleEnable", 64, K::Bool, "", true, false},
    {"PointScale_A", 65, K::Float, "", true, false},
    {"PointScale_B", 66, K::Float, "", true, false},
    {"PointScale_C", 67, K::Float, "", true, false},
    {"MultiSampleAntialias", 68, K::Bool, "", true, false},
    {"MultiSampleMask", 69, K::Int, "", true, false},
    {"ColorWriteEnable", 73, K::Int, "ColorWrite", true, false},
    {"BlendOp", 75, K::Int, "BlendOp", true, false},
    {"ScissorTestEnable", 78, K::Bool, "", true, false},
    {"SlopeScaleDepthBias", 79, K::Float, "", true, false},
    {"AntialiasedLineEnable", 80, K::Bool, "", true, false},
    {"TwoSidedStencilMode", 88, K::Bool, "", true, false},
    {"CCW_StencilFail", 89, K::Int, "StencilOp", true, false},
    {"CCW_StencilZFail", 90, K::Int, "StencilOp", true, false},
    {"CCW_StencilPass", 91, K::Int, "StencilOp", true, false},
    {"CCW_StencilFunc", 92, K::Int, "Cmp", true, false},
    {"ColorWriteEnable1", 93, K::Int, "ColorWrite", true, false},
    {"ColorWriteEnable2", 94, K::Int, "ColorWrite", true, false},
    {"ColorWriteEnable3", 95, K::Int, "ColorWrite", true, false},
    {"BlendFactor", 96, K::Int, "", true, false},
    {"SRGBWriteEnable", 97, K::Bool, "", true, false},
    {"DepthBias", 98, K::Float, "", true, false},
    {"SeparateAlphaBlendEnable", 99, K::Bool, "", true, false},
    {"SrcBlendAlpha", 100, K::Int, "Blend", true, false},
    {"DestBlendAlpha", 101, K::Int, "Blend", true, false},
    {"BlendOpAlpha", 102, K::Int, "BlendOp", true, false},
    {"ColorOp", 103, K::Int, "TextureOp", true, false},
    {"ColorArg0", 104, K::Int, "TextureArg", true, false},
    {"ColorArg1", 105, K::Int, "TextureArg", true, false},
    {"ColorArg2", 106, K::Int, "TextureArg", true, false},
    {"AlphaOp", 107, K::Int, "TextureOp", true, false},
    {"AlphaArg0", 108, K::Int, "TextureArg", true, false},
    {"AlphaArg1", 109, K::Int, "TextureArg", true, false},
    {"AlphaArg2", 110, K::Int, "TextureArg", true, false},
    {"ResultArg", 111, K::Int, "TextureArg", true, false},
    {"BumpEnvMat00", 112, K::Float, "", true, false},
    {"BumpEnvMat01", 113, K::Float, "", true, false},
    {"BumpEnvMat10", 114, K::Float, "", true, false},
    {"BumpEnvMat11", 115, K::Float, "", true, false},
    {"TexCoordIndex", 116, K::Int, "TexCoordIndex", true, false},
    {"BumpEnvLScale", 117, K::Float, "", true, false},
    {"BumpEnvLOffset", 118, K::Float, "", true, false},
    {"TextureTransformFlags", 119, K::Int, "TextureTransform", true, false},
    {"FVF", 122, K::Int, "FVF", true, false},
    {"VertexShader", kOpVertexShader, K::Shader, "", true, false},
    {"PixelShader", kOpPixelShader, K::Shader, "", true, false},
    {"Texture", kOpTexture, K::Texture, "", true, true},
    {"AddressU", 165, K::Int, "Address", true, true},
    {"AddressV", 166, K::Int, "Address", true, true},
    {"AddressW", 167, K::Int, "Address", true, true},
    {"BorderColor", 168, K::Int, "", true, true},
    {"MagFilter", 169, K::Int, "Filter", true, true},
    {"MinFilter", 170, K::Int, "Filter", true, true},
    {"MipFilter", 171, K::Int, "Filter", true, true},
    {"MipMapLodBias", 172, K::Float, "", true, true},
    {"MaxMipLevel", 173, K::Int, "", true, true},
    {"MaxAnisotropy", 174, K::Int, "", true, true},
    {"SRGBTexture", 175, K::Bool, "", true, true},
};

// One named value. The same name can stand for different numbers in different groups, so a name
// means nothing without its table: "None" is 1 under "Cull" but 0 under "Fog" and "Filter", and
// "Linear" is 3 under "Fog" but 2 under "Filter".
struct EnumValue {
  // Must be spelled exactly as in the state entries above, because this part of the lookup is
  // case-sensitive. A misspelled group would simply never be found.
  const char* table;
  const char* name;
  uint32_t value;
};

// Some groups hold plain choices and others hold bits that can be combined. Red, Green, Blue and
// Alpha are 1, 2, 4 and 8, so all four give 15; "Texture" with "Complement" gives 0x12, and
// "Count3" with "Projected" gives 259. The FVF "Tex" entries are a count and not flags: "Tex1"
// combined with "Tex2" gives 0x300, which is "Tex3". A vertex with XYZ, Normal and Tex1 comes to
// 0x112. Within a group a name should appear once, as the search stops at the first hit.
constexpr EnumValue kEnums[] = {
    {"ZBuffer", "UseW", 2},
    {"Fill", "Point", 1}, {"Fill", "Wireframe", 2}, {"Fill", "Solid", 3},
    {"Shade", "Flat", 1}, {"Shade", "Gouraud", 2}, {"Shade", "Phong", 3},
    {"Blend", "Zero", 1}, {"Blend", "One", 2}, {"Blend", "SrcColor", 3},
    {"Blend", "InvSrcColor", 4}, {"Blend", "SrcAlpha", 5}, {"Blend", "InvSrcAlpha", 6},
    {"Blend", "DestAlpha", 7}, {"Blend", "InvDestAlpha", 8}, {"Blend", "DestColor", 9},
    {"Blend", "InvDestColor", 10}, {"Blend", "SrcAlphaSat", 11}, {"Blend", "BothSrcAlpha", 12},
    {"Blend", "BothInvSrcAlpha", 13}, {"Blend", "BlendFactor", 14},
    {"Blend", "InvBlendFactor", 15},
    {"Cull", "None", 1}, {"Cull", "CW", 2}, {"Cull", "CCW", 3},
    {"Cmp", "Never", 1}, {"Cmp", "Less", 2}, {"Cmp", "Equal", 3}, {"Cmp", "LessEqual", 4},
    {"Cmp", "Greater", 5}, {"Cmp", "NotEqual", 6}, {"Cmp", "GreaterEqual", 7},
    {"Cmp", "Always", 8},
    {"Fog", "None", 0}, {"Fog", "Exp", 1}, {"Fog", "Exp2", 2}, {"Fog", "Linear", 3},
    {"StencilOp", "Keep", 1}, {"StencilOp", "Zero", 2}, {"StencilOp", "Replace", 3},
    {"StencilOp", "IncrSat", 4}, {"StencilOp", "DecrSat", 5}, {"StencilOp", "Invert", 6},
    {"StencilOp", "Incr", 7}, {"StencilOp", "Decr", 8},
    {"Wrap", "U", 1}, {"Wrap", "V", 2}, {"Wrap", "W", 4},
    {"MaterialSource", "Material", 0}, {"MaterialSource", "Color1", 1},
    {"MaterialSource", "Color2", 2},
    {"ColorWrite", "Red", 1}, {"ColorWrite", "Green", 2}, {"ColorWrite", "Blue", 4},
    {"ColorWrite", "Alpha", 8},
    {"BlendOp", "Add", 1}, {"BlendOp", "Subtract", 2}, {"BlendOp", "RevSubtract", 3},
    {"BlendOp", "Min", 4}, {"BlendOp", "Max", 5},
    {"TextureOp", "Disable", 1}, {"TextureOp", "SelectArg1", 2},
    {"TextureOp", "SelectArg2", 3}, {"TextureOp", "Modulate", 4},
    {"TextureOp", "Modulate2x", 5}, {"TextureOp", "Modulate4x", 6}, {"TextureOp", "Add", 7},
    {"TextureOp", "AddSigned", 8}, {"TextureOp", "AddSigned2x", 9},
    {"TextureOp", "Subtract", 10}, {"TextureOp", "AddSmooth", 11},
    {"TextureOp", "BlendDiffuseAlpha", 12}, {"TextureOp", "BlendTextureAlpha", 13},
    {"TextureOp", "BlendFactorAlpha", 14}, {"TextureOp", "BlendTextureAlphaPM", 15},
    {"TextureOp", "BlendCurrentAlpha", 16}, {"TextureOp", "PreModulate", 17},
    {"TextureOp", "ModulateAlpha_AddColor", 18}, {"TextureOp", "ModulateColor_AddAlpha", 19},
    {"TextureOp", "ModulateInvAlpha_AddColor", 20},
    {"TextureOp", "ModulateInvColor_AddAlpha", 21}, {"TextureOp", "BumpEnvMap", 22},
    {"TextureOp", "BumpEnvMapLuminance", 23}, {"TextureOp", "DotProduct3", 24},
    {"TextureOp", "MultiplyAdd", 25}, {"TextureOp", "Lerp", 26},
    {"TextureArg", "Diffuse", 0}, {"TextureArg", "Current", 1},
    {"TextureArg", "Texture", 2}, {"TextureArg", "TFactor", 3},
    {"TextureArg", "Specular", 4}, {"TextureArg", "Temp", 5}, {"TextureArg", "Constant", 6},
    {"TextureArg", "Complement", 0x10}, {"TextureArg", "AlphaReplicate", 0x20},
    {"TexCoordIndex", "PassThru", 0}, {"TexCoordIndex", "CameraSpaceNormal", 0x10000},
    {"TexCoordIndex", "CameraSpacePosition", 0x20000},
    {"TexCoordIndex", "CameraSpaceReflectionVector", 0x30000},
    {"TexCoordIndex", "SphereMap", 0x40000},
    {"TextureTransform", "Disable", 0}, {"TextureTransform", "Count1", 1},
    {"TextureTransform", "Count2", 2}, {"TextureTransform", "Count3", 3},
    {"TextureTransform", "Count4", 4}, {"TextureTransform", "Projected", 256},
    {"FVF", "XYZ", 0x002}, {"FVF", "XYZRHW", 0x004}, {"FVF", "XYZW", 0x4002},
    {"FVF", "Normal", 0x010}, {"FVF", "PSize", 0x020}, {"FVF", "Diffuse", 0x040},
    {"FVF", "Specular", 0x080}, {"FVF", "Tex0", 0x000}, {"FVF", "Tex1", 0x100},
    {"FVF", "Tex2", 0x200}, {"FVF", "Tex3", 0x300}, {"FVF", "Tex4", 0x400},
    {"FVF", "Tex5", 0x500}, {"FVF", "Tex6", 0x600}, {"FVF", "Tex7", 0x700},
    {"FVF", "Tex8", 0x800},
    {"Address", "Wrap", 1}, {"Address", "Mirror", 2}, {"Address", "Clamp", 3},
    {"Address", "Border", 4}, {"Address", "MirrorOnce", 5},
    {"Filter", "None", 0}, {"Filter", "Point", 1}, {"Filter", "Linear", 2},
    {"Filter", "Anisotropic", 3}, {"Filter", "PyramidalQuad", 6},
    {"Filter", "GaussianQuad", 7},
};

}  // namespace

// Returns a pointer into the constant table, so it stays valid for the whole run and the caller
// must not free it. Null means that no state has this name. The result covers pass states and
// sampler states alike; the search itself makes no difference between them, so a caller that
// accepts only one sort has to look at the entry's flags.
const StateInfo* FindState(const std::string& name) {
  for (const StateInfo& s : kStates) {
    // The loop variable is a reference to the table entry. With a copy, the address returned here
    // would dangle as soon as the function ended.
    if (SameText(s.name, name)) return &s;
  }
  return nullptr;
}

// Finds a named value within one group. Zero is a real result, for example for "None" under "Fog"
// or "Tex0" under "FVF", so callers must test whether the optional holds a value and not whether
// the number is nonzero.
std::optional<uint32_t> FindEnumValue(const std::string& table, const std::string& name) {
  for (const EnumValue& e : kEnums) {
    // The group is compared by content, since one side is a std::string, and its case counts; the
    // value name may be written in any case. "srcalpha" under "Blend" gives 5, while the same name
    // under "blend" gives nothing.
    if (table == e.table && SameText(e.name, name)) return e.value;
  }
  // Reached both when the group does not exist and when it has no such name; the caller cannot
  // tell the two apart from the result.
  return std::nullopt;
}

// Gives the type a state's value is declared with. The class matters as much as the type, because
// the effect writer adds the dimensions to a type record unless the class is Object. For booleans,
// integers and floats only the type is set here, so their class and dimensions are whatever a
// fresh TypeDesc starts with.
TypeDesc StateValueType(const StateInfo& state, bool pixel_shader) {
  TypeDesc t;
  switch (state.kind) {
    case K::Bool: t.type = ParamType::Bool; break;
    case K::Int: t.type = ParamType::Int; break;
    case K::Float: t.type = ParamType::Float; break;
    // A texture value is stored as an object id and not as numbers, hence the Object class.
    case K::Texture: t.type = ParamType::Texture; t.cls = ParamClass::Object; break;
    case K::Shader:
      // VertexShader and PixelShader share one kind in the table, so the entry's kind cannot tell
      // them apart and the caller has to say which one it means. For the other kinds pixel_shader
      // has no effect.
      t.type = pixel_shader ? ParamType::PixelShader : ParamType::VertexShader;
      t.cls = ParamClass::Object;
      break;
  }
  return t;
}

}  // namespace zv::fx
