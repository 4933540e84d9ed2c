// The drawing target on the device: every verb a family's Render uses reaches the compiled
// effect by name (matrices of the picture view, the output scale, vectors, ints, bools,
// floats, declared images by name or index, the background), and nothing is called
// through a missing effect.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "render/device_draw_target.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/show/picture_renderer.h"
#include "support/picture_view_test.h"

namespace zv {
namespace {

// Drives a DeviceDrawTarget and reads the parameters back out of a real D3DX effect, so the checks
// cover what a shader would receive. SetUp loads the compiled effect, fits a picture in light_ to
// a 64 by 32 target and puts the effect and two textures in resources_. The tests build a target
// over that shared state, call its verbs and compare through GetMatrix, GetTexture or effect_. The
// last test uses resources without an effect and only has to get through its calls.
class DrawTargetOnDevice : public test::PictureViewTest {
 protected:
  void SetUp() override {
    PictureViewTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the lines below would run without a usable device.
    if (HasFatalFailure()) return;
    std::ifstream in(ZV_DRAW_TARGET_FXO, std::ios::binary);
    ASSERT_TRUE(in) << ZV_DRAW_TARGET_FXO;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(D3DXCreateEffect(dev(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr, &effect_,
                               nullptr),
              D3D_OK);
    surface_ = Target(64, 32);
    picture_ = device_->MakeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0xFF102030u));
    mask_ = device_->MakeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    noise_ = device_->MakeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0xFF808080u));
    light_.RestoreDeviceObjects();
    light_.SetPicture(picture_.Get(), 128, 64);  // twice the target: an output scale of one half
    light_.FitPicture(ScreenQuad::FullViewport(64, 32));
    light_.SetViewMode(0);
    // What a description declared: its effect, "Mask" under a GUID, "NoiseMap" by a link.
    ResourceList list;
    list.GuidImage("Mask", GuidKey{});
    list.Image("NoiseMap", link_);
    resources_.Load(list, nullptr);  // no manager: named, empty
    resources_.effect = effect_;
    // The slots follow the order of declaration: Mask is 0 and NoiseMap is 1. The tests that bind
    // by index depend on it.
    resources_.images[0].texture = mask_;
    resources_.images[1].texture = noise_;
  }

  // Uses EXPECT because gtest's fatal assertions need a function that returns void.
  Matrix GetMatrix(const char* name) {
    D3DXMATRIX m;
    EXPECT_EQ(effect_->GetMatrix(name, &m), D3D_OK) << name;
    Matrix out;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
    return out;
  }
  static void ExpectMatrix(const Matrix& a, const Matrix& b, const char* what) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
  }
  // The local ComPtr gives back its reference on return, so the result is good for comparing
  // identity, not for keeping. It is null when nothing is bound.
  IDirect3DBaseTexture9* GetTexture(const char* name) {
    ComPtr<IDirect3DBaseTexture9> t;
    effect_->GetTexture(name, &t);
    return t.Get();
  }

  ComPtr<ID3DXEffect> effect_;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> picture_, mask_, noise_;
  KL_2D_Light light_;
  KL_FileLink3 link_{FileLinkData{u"noise.png", 4}};
  LoadedResources resources_;
};

// The matrices are row-major parameters: the only ones Wine's D3DX sets.
TEST_F(DrawTargetOnDevice, MatricesOfThePictureViewAndTheOutputScale) {
  DeviceDrawTarget target(light_, resources_, {});
  const Matrix world = Matrix::Translation(3, 4, 0);
  target.SetWorldViewProj("WorldViewProj", world);
  target.SetViewProj("ViewProj");
  target.SetMatrix("Turn", Matrix::RotationZ(0.5f));
  const PictureViewMath& math = view_.math();
  // Vectors are rows here, so the product reads left to right: composed world, then view, then
  // projection.
  ExpectMatrix(GetMatrix("WorldViewProj"), view_.ComposeWorld(world) * math.view * math.projection, "WorldViewProj");
  ExpectMatrix(GetMatrix("ViewProj"), math.view * math.projection, "ViewProj");
  ExpectMatrix(GetMatrix("Turn"), Matrix::RotationZ(0.5f), "Turn");
  // With an identity projection the checks above would pass even if the target left the projection
  // out.
  EXPECT_FALSE(math.projection.IsIdentity());

  float scale[2] = {0, 0};
  // The fixture's sizes give 64/128 and 32/64, so both axes should come out at 0.5.
  target.GetOutputScale(scale);
  float x = 0, y = 0;
  view_.GetOutputScale(&x, &y);
  EXPECT_FLOAT_EQ(scale[0], x);
  EXPECT_FLOAT_EQ(scale[1], y);
}

TEST_F(DrawTargetOnDevice, VectorsIntsBoolsAndFloats) {
  DeviceDrawTarget target(light_, resources_, {});
  target.SetVector("Tint", {0.25f, 0.5f, 0.75f, 1.0f});
  target.SetInt("Count", 7);
  target.SetBool("Flag", true);
  target.SetFloat("Level", 0.125f);
  const float pair[2] = {2, 3};
  target.SetFloatArray("bg_scale_factor", pair, 2);
  D3DXVECTOR4 v;
  // Fatal, because v has no value to compare unless the effect fills it.
  ASSERT_EQ(effect_->GetVector("Tint", &v), D3D_OK);
  EXPECT_EQ(v, D3DXVECTOR4(0.25f, 0.5f, 0.75f, 1.0f));
  INT count = 0;
  EXPECT_EQ(effect_->GetInt("Count", &count), D3D_OK);
  EXPECT_EQ(count, 7);
  BOOL flag = FALSE;
  EXPECT_EQ(effect_->GetBool("Flag", &flag), D3D_OK);
  EXPECT_TRUE(flag);
  FLOAT level = 0;
  EXPECT_EQ(effect_->GetFloat("Level", &level), D3D_OK);
  EXPECT_FLOAT_EQ(level, 0.125f);
  float got[2] = {0, 0};
  EXPECT_EQ(effect_->GetFloatArray("bg_scale_factor", got, 2), D3D_OK);
  // Checking the second element shows that the whole array went across, not just its first float.
  EXPECT_EQ(got[1], 3.0f);
  EXPECT_TRUE(target.HasEffect());
}

TEST_F(DrawTargetOnDevice, DeclaredImagesBindByNameOrIndex) {
  DeviceDrawTarget target(light_, resources_, {});
  // Bound in the reverse of the declared order, so matching by position would swap the two
  // textures.
  target.BindImage("NoiseMap");
  target.BindImage("Mask");
  EXPECT_EQ(GetTexture("NoiseMap"), noise_.Get());
  EXPECT_EQ(GetTexture("Mask"), mask_.Get());
  target.BindImage("Texture1");  // not declared: left as it was
  EXPECT_EQ(GetTexture("Texture1"), nullptr);
  target.SetTexture("Texture1", TextureRef::Image(1));
  EXPECT_EQ(GetTexture("Texture1"), noise_.Get());
  // A single texture counts as a set of one frame: frame 0 is the texture itself.
  target.SetTexture("Texture1", TextureRef::Frame(0, 0));
  EXPECT_EQ(GetTexture("Texture1"), mask_.Get());
  // Texture1 still holds the mask at this point, so the null below shows that a frame out of range
  // clears the parameter instead of leaving it.
  target.SetTexture("Texture1", TextureRef::Frame(0, 5));  // past the set's end
  EXPECT_EQ(GetTexture("Texture1"), nullptr);
  target.SetTexture("Background", TextureRef::Background());
  EXPECT_EQ(GetTexture("Background"), light_.GetBackgroundTexture());
  EXPECT_EQ(GetTexture("Background"), picture_.Get());
  EXPECT_EQ(target.TextureCount(), 2u);
  // The target sees this change because it reads resources_ live. The noise texture is still in
  // slot 1, but the count stops at the first empty slot, so it falls from 2 to 0.
  resources_.images[0].texture.Reset();
  EXPECT_EQ(target.TextureCount(), 0u);  // counted from the first
}

TEST_F(DrawTargetOnDevice, NothingIsCalledThroughAMissingEffect) {
  LoadedResources none;
  ResourceList list;
  // The name is declared so that BindImage cannot stop merely because the lookup failed.
  list.Image("NoiseMap", link_);
  none.Load(list, nullptr);
  DeviceDrawTarget target(light_, none, {});
  EXPECT_FALSE(target.HasEffect());
  target.SetTechnique("Main");
  target.SetWorldViewProj("WorldViewProj", Matrix::Identity());
  target.SetVector("Tint", {});
  target.BindImage("NoiseMap");
  target.SetTexture("Mask", TextureRef::Image(0));
  // Direct3D accepts draw calls only inside a scene, so the drawing verbs are tried where they
  // would normally run.
  ASSERT_EQ(dev()->BeginScene(), D3D_OK);
  target.DrawPictureQuad();
  target.DrawGrid();
  target.BeginTarget(0);
  target.DrawLayer(0, true, 0, 4);
  target.EndTarget();
  dev()->EndScene();
}

}  // namespace
}  // namespace zv
