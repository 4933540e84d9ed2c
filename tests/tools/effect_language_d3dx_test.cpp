// What D3DX draws with constructs of the effect language (language_features.fx, compiled
// by the build): a pixel shader shared by two techniques through a shader parameter gets
// its constants and sampler in both, integer and boolean parameters bound to i and b
// registers reach the shader's loop and branch, and a row-major matrix set with SetMatrix
// reaches a vertex shader.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "support/device_test.h"
#include "support/wine_paths.h"

namespace zv::test {
namespace {

class LanguageFeatures : public DeviceTest {
 protected:
  static constexpr UINT kSize = 16;

  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream in(WinePath(ZV_LANGUAGE_FEATURES_FXO).c_str(), std::ios::binary);
    ASSERT_TRUE(in) << ZV_LANGUAGE_FEATURES_FXO;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(D3DXCreateEffect(device_->device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect_.GetAddressOf(), nullptr),
              D3D_OK);
  }

  // Runs the technique over the whole target (a clip-space quad with texture coordinates)
  // and returns the colour of its centre pixel.
  uint32_t Draw(const char* technique) { return DrawImage(technique).At(kSize / 2, kSize / 2); }

  PixelImage DrawImage(const char* technique) {
    struct Vertex {
      float x, y, z, u, v;
    };
    const Vertex quad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    ComPtr<IDirect3DSurface9> surface;
    ComPtr<IDirect3DTexture9> target = device_->MakeTarget(kSize, kSize, D3DFMT_A8R8G8B8, &surface);
    IDirect3DDevice9* dev = device_->device();
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080u, 1.0f, 0), D3D_OK);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    dev->SetTransform(D3DTS_WORLD, &identity);
    dev->SetTransform(D3DTS_VIEW, &identity);
    dev->SetTransform(D3DTS_PROJECTION, &identity);
    EXPECT_EQ(effect_->SetTechnique(technique), D3D_OK) << technique;
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    UINT passes = 0;
    EXPECT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    for (UINT p = 0; p < passes; ++p) {
      effect_->BeginPass(p);
      EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
      effect_->EndPass();
    }
    effect_->End();
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    return device_->Read(surface.Get());
  }

  static int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

  ComPtr<ID3DXEffect> effect_;
};

TEST_F(LanguageFeatures, ASharedShaderGetsItsConstantsAndSamplerInEveryTechnique) {
  ComPtr<IDirect3DTexture9> scene =
      device_->MakeTexture(kSize, kSize, D3DFMT_A8R8G8B8, std::vector<uint32_t>(kSize * kSize, 0xFFC08040u));
  ASSERT_EQ(effect_->SetTexture("Background", scene.Get()), D3D_OK);
  const D3DXVECTOR4 tint(0.5f, 1.0f, 0.0f, 1.0f);
  ASSERT_EQ(effect_->SetVector("Tint", &tint), D3D_OK);
  for (const char* technique : {"Main", "MainFX"}) {
    SCOPED_TRACE(technique);
    const uint32_t pixel = Draw(technique);
    EXPECT_NEAR(Channel(pixel, 16), 0x60, 1);  // 0xC0 x 0.5
    EXPECT_NEAR(Channel(pixel, 8), 0x80, 1);   // 0x80 x 1
    EXPECT_EQ(Channel(pixel, 0), 0);           // 0x40 x 0
  }
}

TEST_F(LanguageFeatures, IntAndBoolParametersDriveTheShadersLoopAndBranch) {
  for (int steps = 0; steps <= 4; ++steps) {
    for (BOOL green : {FALSE, TRUE}) {
      SCOPED_TRACE(testing::Message() << "steps " << steps << ", green " << green);
      ASSERT_EQ(effect_->SetInt("Steps", steps), D3D_OK);
      ASSERT_EQ(effect_->SetBool("Green", green), D3D_OK);
      const uint32_t pixel = Draw("Count");
      EXPECT_NEAR(Channel(pixel, 16), steps * 255 / 4, 2);
      EXPECT_EQ(Channel(pixel, 8), green ? 255 : 0);
      EXPECT_EQ(Channel(pixel, 0), 0);
    }
  }
}

// Half size, moved right by half the target: the quad covers the right half of the middle
// band. Wine's SetMatrix takes row-major matrix parameters only.
TEST_F(LanguageFeatures, ARowMajorMatrixSetByTheCodeMovesTheVertexShadersGeometry) {
  D3DXMATRIX scale, shift, move;
  D3DXMatrixScaling(&scale, 0.5f, 0.5f, 1.0f);
  D3DXMatrixTranslation(&shift, 0.5f, 0.0f, 0.0f);
  move = scale * shift;
  ASSERT_EQ(effect_->SetMatrix("Move", &move), D3D_OK);
  D3DXMATRIX back;
  ASSERT_EQ(effect_->GetMatrix("Move", &back), D3D_OK);
  EXPECT_EQ(back, move);
  D3DXPARAMETER_DESC desc{};
  ASSERT_EQ(effect_->GetParameterDesc(effect_->GetParameterByName(nullptr, "Move"), &desc), D3D_OK);
  EXPECT_EQ(desc.Class, D3DXPC_MATRIX_ROWS);
  const PixelImage image = DrawImage("Moved");
  EXPECT_EQ(image.Rgb(12, 8), 0xFFFFFFu);  // inside: right half, middle band
  EXPECT_EQ(image.Rgb(3, 8), 0x000080u);   // left half: as cleared
  EXPECT_EQ(image.Rgb(12, 1), 0x000080u);  // above the band
}

}  // namespace
}  // namespace zv::test
