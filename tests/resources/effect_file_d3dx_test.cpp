// The constructs of the fx_2_0 format that the effect compiler does not write, as D3DX
// itself loads them (fx_file_builder.h's sample): the bounded reader the player runs before
// D3DXCreateEffect accepts exactly this file, and D3DX reads from it the structs, arrays,
// strings, annotations, expression-computed and referenced states and the array-selected
// shader that the file says.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fx_file_builder.h"
#include "resources/core/effect_file.h"
#include "support/device_test.h"

namespace zv::test {
namespace {

using namespace fxraw;

class FormatConstructs : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    bytes_ = Write(EveryFormatConstruct());
    std::string reason;
    ASSERT_TRUE(fxfile::CheckEffectFile(bytes_.data(), bytes_.size(), &reason)) << reason;
    ComPtr<ID3DXBuffer> errors;
    ASSERT_EQ(D3DXCreateEffect(device_->device(), bytes_.data(), UINT(bytes_.size()), nullptr, nullptr, 0, nullptr,
                               effect_.GetAddressOf(), errors.GetAddressOf()),
              D3D_OK);
  }

  D3DXPARAMETER_DESC Desc(const char* name) {
    D3DXPARAMETER_DESC desc{};
    D3DXHANDLE h = effect_->GetParameterByName(nullptr, name);
    EXPECT_NE(h, nullptr) << name;
    if (h) effect_->GetParameterDesc(h, &desc);
    return desc;
  }

  // The bytecode of the pixel shader bound after the technique's first pass begins.
  std::vector<uint32_t> BoundPixelShader(const char* technique) {
    EXPECT_EQ(effect_->SetTechnique(technique), D3D_OK);
    UINT passes = 0;
    EXPECT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(effect_->BeginPass(0), D3D_OK);
    ComPtr<IDirect3DPixelShader9> ps;
    device_->device()->GetPixelShader(ps.GetAddressOf());
    std::vector<uint32_t> code;
    UINT size = 0;
    if (ps && SUCCEEDED(ps->GetFunction(nullptr, &size))) {
      code.resize(size / 4);
      ps->GetFunction(code.data(), &size);
    }
    effect_->EndPass();
    effect_->End();
    return code;
  }

  std::vector<uint8_t> bytes_;
  ComPtr<ID3DXEffect> effect_;
};

TEST_F(FormatConstructs, ParametersAreTheStructsArraysAndObjectsTheFileHolds) {
  const D3DXPARAMETER_DESC light = Desc("Light");
  EXPECT_EQ(light.Class, D3DXPC_STRUCT);
  EXPECT_EQ(light.StructMembers, 2u);
  EXPECT_EQ(light.Bytes, 16u);
  const D3DXPARAMETER_DESC lights = Desc("Lights");
  EXPECT_EQ(lights.Elements, 2u);
  EXPECT_EQ(lights.Bytes, 32u);
  float power = 0;
  ASSERT_EQ(effect_->GetFloat("Light.power", &power), D3D_OK);
  EXPECT_EQ(power, 2.0f);
  ASSERT_EQ(effect_->GetFloat("Lights[1].power", &power), D3D_OK);
  EXPECT_EQ(power, 0.5f);
  EXPECT_EQ(Desc("Textures").Elements, 2u);
  EXPECT_EQ(Desc("Shaders").Elements, 2u);
  EXPECT_EQ(Desc("Samps").Elements, 2u);
  LPCSTR label = nullptr;
  ASSERT_EQ(effect_->GetString("Label", &label), D3D_OK);
  EXPECT_STREQ(label, "label");

  D3DXHANDLE color = effect_->GetParameterByName(nullptr, "Color");
  EXPECT_EQ(Desc("Color").Annotations, 4u);
  LPCSTR ui_name = nullptr;
  ASSERT_EQ(effect_->GetString(effect_->GetAnnotationByName(color, "UIName"), &ui_name), D3D_OK);
  EXPECT_STREQ(ui_name, "Colour of the light");
  INT steps[3] = {};
  ASSERT_EQ(effect_->GetIntArray(effect_->GetAnnotationByName(color, "Steps"), steps, 3), D3D_OK);
  EXPECT_EQ(steps[2], 3);
}

// The pass sets what its states say: ZEnable from an expression of "Index", the referenced
// pixel shader and textures, the sampler's states by reference.
TEST_F(FormatConstructs, StatesComputedReferencedAndInlineReachTheDevice) {
  IDirect3DDevice9* dev = device_->device();
  std::vector<ComPtr<IDirect3DTexture9>> textures;
  for (const char* name : {"Tex", "Textures[0]", "Textures[1]"}) {
    textures.push_back(device_->MakeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0xFF00FF00u)));
    ASSERT_EQ(effect_->SetTexture(effect_->GetParameterByName(nullptr, name), textures.back().Get()), D3D_OK) << name;
  }
  dev->SetRenderState(D3DRS_ZENABLE, 0);
  ASSERT_EQ(effect_->SetFloat("Index", 1.0f), D3D_OK);
  ASSERT_EQ(effect_->SetTechnique("Main"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  DWORD value = 0;
  dev->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(value, 1u);
  dev->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, DWORD(D3DTEXF_LINEAR));
  ComPtr<IDirect3DBaseTexture9> bound;
  dev->GetTexture(0, bound.GetAddressOf());
  EXPECT_EQ(bound.Get(), textures[0].Get());  // "Samp" holds "Tex"
  bound.Reset();
  dev->GetTexture(1, bound.GetAddressOf());
  EXPECT_EQ(bound.Get(), textures[2].Get());  // Texture[1] = <Textures[1]>
  ComPtr<IDirect3DVertexShader9> vs;
  dev->GetVertexShader(vs.GetAddressOf());
  EXPECT_NE(vs, nullptr);
  float c0[4] = {};
  dev->GetPixelShaderConstantF(0, c0, 1);
  EXPECT_EQ(c0[1], 0.5f);  // "Color", read by the referenced shader "PS"
  effect_->EndPass();
  effect_->End();
}

TEST_F(FormatConstructs, AnExpressionPicksTheShaderOfTheArray) {
  const std::vector<uint32_t> first = PixelShaderReadingC0("Color");
  const std::vector<uint32_t> second = PixelShaderReadingC0("Index", 0, 1);
  ASSERT_EQ(effect_->SetFloat("Index", 1.0f), D3D_OK);
  EXPECT_EQ(BoundPixelShader("Select"), second);
  ASSERT_EQ(effect_->SetFloat("Index", 0.0f), D3D_OK);
  EXPECT_EQ(BoundPixelShader("Select"), first);
}

}  // namespace
}  // namespace zv::test
