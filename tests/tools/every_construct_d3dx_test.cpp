// What the effect compiler writes, as D3DX itself reads it: every construct of
// every_construct.fx (compiled by the build) shows up in D3DX's descriptions, values and,
// once a pass begins, in the device's states and shader constants.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/d3d_test_device.h"

namespace zv::test {
namespace {

// gtest builds a new fixture for each test, so every test starts from its own device and a freshly
// loaded effect. Parameters set or passes begun in one test cannot change what another reads.
class EveryConstruct : public ::testing::Test {
 protected:
  // A fatal failure here keeps gtest from running the test body, which is why the tests use
  // device_ and effect_ without checking them for null.
  void SetUp() override {
    std::string error;
    device_ = TestDevice::Create(64, 64, &error);
    ASSERT_NE(device_, nullptr) << error;
    // Binary mode matters on Windows: text mode would translate line ends and could stop at a 0x1A
    // byte, and the effect is not text.
    std::ifstream in(ZV_EVERY_CONSTRUCT_FXO, std::ios::binary);
    ASSERT_TRUE(in) << ZV_EVERY_CONSTRUCT_FXO;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ComPtr<ID3DXBuffer> errors;
    ASSERT_EQ(D3DXCreateEffect(device_->device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect_.GetAddressOf(), errors.GetAddressOf()),
              D3D_OK);
  }

  // A missing name is a non-fatal failure and yields the zeroed description, so the caller's
  // comparisons still run. The ASSERT_ macros cannot be used here because the function returns a
  // value.
  D3DXPARAMETER_DESC Param(const char* name) {
    D3DXPARAMETER_DESC desc{};
    D3DXHANDLE h = effect_->GetParameterByName(nullptr, name);
    EXPECT_NE(h, nullptr) << name;
    if (h) {
      EXPECT_EQ(effect_->GetParameterDesc(h, &desc), D3D_OK) << name;
    }
    return desc;
  }

  // No such annotation, a failed read and a null text all become "<missing>". Comparisons then
  // print a readable difference, and no string is built from a null pointer.
  std::string Annotation(D3DXHANDLE owner, const char* name) {
    LPCSTR text = nullptr;
    D3DXHANDLE a = effect_->GetAnnotationByName(owner, name);
    if (!a || FAILED(effect_->GetString(a, &text)) || !text) return "<missing>";
    return text;
  }

  // Declared before effect_ because members are destroyed in reverse order: the effect is released
  // while the device wrapper still exists.
  std::unique_ptr<TestDevice> device_;
  ComPtr<ID3DXEffect> effect_;
};

TEST_F(EveryConstruct, DescriptionsMatchTheSource) {
  D3DXEFFECT_DESC desc{};
  ASSERT_EQ(effect_->GetDesc(&desc), D3D_OK);
  // The 14 rows of the table below and "Shared", which is only checked for its flag. A parameter
  // added to the effect changes this count too.
  EXPECT_EQ(desc.Parameters, 15u);
  EXPECT_EQ(desc.Techniques, 2u);

  // For a parameter that is not an array, elements is 0, not 1. A null semantic means none:
  // EXPECT_STREQ takes two nulls as equal and a null against any text as different.
  struct Case {
    const char* name;
    D3DXPARAMETER_CLASS cls;
    D3DXPARAMETER_TYPE type;
    UINT rows, columns, elements, annotations;
    const char* semantic;
  };
  // An array is described by its element and a count: Weights is a 1 x 1 scalar with 3 elements,
  // whereas Scale is one vector of 1 row and 2 columns with 0 elements.
  const Case cases[] = {
      {"Alpha", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 3, nullptr},
      {"Scale", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 2, 0, 0, nullptr},
      {"Tint", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 0, 0, "COLOR0"},
      {"Transform", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 0, nullptr},
      {"Weights", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 3, 0, nullptr},
      {"Count", D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 0, nullptr},
      {"Pair", D3DXPC_VECTOR, D3DXPT_INT, 1, 2, 0, 0, nullptr},
      {"Enabled", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 0, nullptr},
      {"Label", D3DXPC_OBJECT, D3DXPT_STRING, 0, 0, 0, 0, nullptr},
      {"Picture", D3DXPC_OBJECT, D3DXPT_TEXTURE, 0, 0, 0, 1, nullptr},
      {"Mask", D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 0, 0, 0, 0, nullptr},
      {"PictureSampler", D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 0, 0, 0, 0, nullptr},
      {"MaskSampler", D3DXPC_OBJECT, D3DXPT_SAMPLER, 0, 0, 0, 0, nullptr},
      {"Shared_PS", D3DXPC_OBJECT, D3DXPT_PIXELSHADER, 0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const D3DXPARAMETER_DESC d = Param(c.name);
    EXPECT_EQ(d.Class, c.cls);
    EXPECT_EQ(d.Type, c.type);
    // The zeros that object rows carry for rows and columns are placeholders and are not compared.
    if (c.cls != D3DXPC_OBJECT) {
      EXPECT_EQ(d.Rows, c.rows);
      EXPECT_EQ(d.Columns, c.columns);
    }
    EXPECT_EQ(d.Elements, c.elements);
    EXPECT_EQ(d.Annotations, c.annotations);
    EXPECT_STREQ(d.Semantic, c.semantic);
  }
  EXPECT_TRUE(Param("Shared").Flags & D3DX_PARAMETER_SHARED);
  EXPECT_FALSE(Param("Alpha").Flags & D3DX_PARAMETER_SHARED);

  D3DXHANDLE main = effect_->GetTechniqueByName("Main");
  ASSERT_NE(main, nullptr);
  D3DXTECHNIQUE_DESC tech{};
  ASSERT_EQ(effect_->GetTechniqueDesc(main, &tech), D3D_OK);
  EXPECT_EQ(tech.Passes, 2u);
  EXPECT_EQ(tech.Annotations, 1u);
  EXPECT_EQ(Annotation(main, "Group"), "tests");
  D3DXPASS_DESC first{}, second{};
  ASSERT_EQ(effect_->GetPassDesc(effect_->GetPass(main, 0), &first), D3D_OK);
  ASSERT_EQ(effect_->GetPassDesc(effect_->GetPass(main, 1), &second), D3D_OK);
  EXPECT_STREQ(first.Name, "First");
  EXPECT_EQ(first.Annotations, 1u);
  EXPECT_NE(first.pVertexShaderFunction, nullptr);
  EXPECT_NE(first.pPixelShaderFunction, nullptr);
  EXPECT_EQ(second.pVertexShaderFunction, nullptr);
  EXPECT_NE(second.pPixelShaderFunction, nullptr);  // the referenced shader parameter
  EXPECT_NE(effect_->GetTechniqueByName("Fixed"), nullptr);
}

// Nothing is set before these reads, so they return the initial values stored in the compiled
// effect. The floats are compared exactly because 2, -1.5, 0.5 and 0.25 have exact binary forms.
TEST_F(EveryConstruct, ValuesAndAnnotationsMatchTheSource) {
  float scale[2] = {};
  ASSERT_EQ(effect_->GetFloatArray("Scale", scale, 2), D3D_OK);
  EXPECT_EQ(scale[0], 2.0f);
  EXPECT_EQ(scale[1], -1.5f);
  D3DXVECTOR4 tint;
  ASSERT_EQ(effect_->GetVector("Tint", &tint), D3D_OK);
  EXPECT_EQ(tint, D3DXVECTOR4(1, 0.5f, 0.25f, 1));
  float weights[3] = {};
  ASSERT_EQ(effect_->GetFloatArray("Weights", weights, 3), D3D_OK);
  EXPECT_EQ(weights[1], 0.5f);
  INT count = 0;
  ASSERT_EQ(effect_->GetInt("Count", &count), D3D_OK);
  EXPECT_EQ(count, -3);
  INT pair[2] = {};
  ASSERT_EQ(effect_->GetIntArray("Pair", pair, 2), D3D_OK);
  EXPECT_EQ(pair[1], 16);
  BOOL enabled = FALSE;
  ASSERT_EQ(effect_->GetBool("Enabled", &enabled), D3D_OK);
  EXPECT_TRUE(enabled);
  LPCSTR label = nullptr;
  ASSERT_EQ(effect_->GetString("Label", &label), D3D_OK);
  EXPECT_STREQ(label, "hello world");

  D3DXHANDLE alpha = effect_->GetParameterByName(nullptr, "Alpha");
  EXPECT_EQ(Annotation(alpha, "UIName"), "Alpha");
  INT steps = 0;
  // An annotation's handle goes to the same getters as a parameter's.
  ASSERT_EQ(effect_->GetInt(effect_->GetAnnotationByName(alpha, "Steps"), &steps), D3D_OK);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(Annotation(effect_->GetParameterByName(nullptr, "Picture"), "ResourceName"), "pic.png");
}

// Beginning the first pass applies its states and the sampler's, and uploads the
// parameters the shaders read into the registers their constant tables name.
TEST_F(EveryConstruct, BeginPassAppliesStatesAndUploadsShaderConstants) {
  IDirect3DDevice9* dev = device_->device();
  ComPtr<IDirect3DTexture9> picture;
  ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, picture.GetAddressOf(), nullptr),
            D3D_OK);
  ASSERT_EQ(effect_->SetTexture("Picture", picture.Get()), D3D_OK);
  ASSERT_EQ(effect_->SetTexture("Mask", picture.Get()), D3D_OK);
  ASSERT_EQ(effect_->SetTechnique("Main"), D3D_OK);
  EXPECT_EQ(effect_->ValidateTechnique(effect_->GetTechniqueByName("Main")), D3D_OK);
  UINT passes = 0;
  // With flags 0 D3DX saves the device state here and restores it in End, so the states have to be
  // read while the pass is active.
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(passes, 2u);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);

  DWORD value = 0;
  // Apart from ZENABLE, whose default depends on the depth buffer, each wanted value differs from
  // Direct3D's default, so a state that was not applied shows. The write mask 7 is red 1, green 2
  // and blue 4, without alpha.
  const struct { D3DRENDERSTATETYPE state; DWORD want; } render[] = {
      {D3DRS_ZENABLE, FALSE}, {D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT},
      {D3DRS_TEXTUREFACTOR, 0x80FFFFFF}, {D3DRS_COLORWRITEENABLE, 7},
  };
  for (const auto& r : render) {
    dev->GetRenderState(r.state, &value);
    EXPECT_EQ(value, r.want) << "render state " << r.state;
  }
  // Direct3D passes this float state as its bit pattern in a DWORD, so the bits are read straight
  // into a float; converting the number would give a wrong value.
  float density = 0;
  dev->GetRenderState(D3DRS_FOGDENSITY, reinterpret_cast<DWORD*>(&density));
  EXPECT_EQ(density, 0.25f);
  dev->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
  dev->GetTextureStageState(0, D3DTSS_COLORARG2, &value);
  EXPECT_EQ(value, DWORD(D3DTA_DIFFUSE | D3DTA_COMPLEMENT));
  dev->GetTextureStageState(1, D3DTSS_ALPHAOP, &value);
  EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
  dev->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
  EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
  dev->GetSamplerState(0, D3DSAMP_ADDRESSV, &value);
  EXPECT_EQ(value, DWORD(D3DTADDRESS_MIRROR));
  dev->GetSamplerState(0, D3DSAMP_BORDERCOLOR, &value);
  EXPECT_EQ(value, 0xFF00FF00u);
  ComPtr<IDirect3DBaseTexture9> bound;
  dev->GetTexture(0, bound.GetAddressOf());
  EXPECT_EQ(bound.Get(), picture.Get());

  // Eleven registers of four floats, c0 to c10, so register n starts at c[4 * n]. Each element of
  // the scalar array Weights takes a whole register: the second is at c[36], not c[33].
  float c[4 * 11] = {};
  ASSERT_EQ(dev->GetPixelShaderConstantF(0, c, 11), D3D_OK);
  EXPECT_EQ(c[0], 0.5f);                        // Alpha in c0
  EXPECT_EQ(c[4], 2.0f);                        // Scale in c1
  EXPECT_EQ(c[5], -1.5f);
  EXPECT_EQ(c[8 * 4], 0.25f);                   // Weights in c8..c10
  EXPECT_EQ(c[9 * 4], 0.5f);
  ComPtr<IDirect3DPixelShader9> ps;
  ComPtr<IDirect3DVertexShader9> vs;
  dev->GetPixelShader(ps.GetAddressOf());
  dev->GetVertexShader(vs.GetAddressOf());
  EXPECT_NE(ps, nullptr);
  EXPECT_NE(vs, nullptr);
  effect_->EndPass();

  ASSERT_EQ(effect_->BeginPass(1), D3D_OK);
  // The first pass's shader is dropped first, so the null seen below comes from the device in this
  // pass.
  vs.Reset();
  dev->GetVertexShader(vs.GetAddressOf());
  EXPECT_EQ(vs, nullptr);  // VertexShader = NULL
  effect_->EndPass();
  effect_->End();
}

}  // namespace
}  // namespace zv::test
