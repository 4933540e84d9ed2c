// The picture renderer draws its picture into the view as the picture position says,
// keeps target views nested, and runs without an off-screen pair.
#include <gtest/gtest.h>

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "render/show/picture_renderer.h"
#include "support/d3d_test_device.h"
#include "support/picture_view_test.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

class PictureRendererTest : public test::PictureViewTest {
 protected:
  // A 128 x 64 picture: its left quarter red, the rest white.
  ComPtr<IDirect3DTexture9> Picture() {
    std::vector<uint32_t> texels(128 * 64);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = i % 128 < 32 ? 0xFFFF0000u : 0xFFFFFFFFu;
    auto texture = device_->MakeTexture(128, 64, D3DFMT_X8R8G8B8, texels);
    EXPECT_NE(texture, nullptr);
    return texture;
  }

  PixelImage DrawFrame(KL_2D_Light& light, IDirect3DSurface9* surface) {
    IDirect3DDevice9* dev = device_->device();
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    light.RenderPicture(false);
    light.FinishFrame(false);
    dev->EndScene();
    return device_->Read(surface);
  }
};

TEST_F(PictureRendererTest, PicturePositionStretchFitFill) {
  struct Sample { UINT x, y; uint32_t rgb; };
  struct Case { int mode; std::vector<Sample> samples; } cases[] = {
      // Stretch: the whole picture over the whole view; the red quarter is x 0..16.
      {0, {{4, 4, kRed}, {4, 60, kRed}, {30, 32, kWhite}, {60, 60, kWhite}}},
      // Fit: 64 x 32 in the middle with black bars above and below.
      {1, {{4, 4, kBlack}, {4, 60, kBlack}, {4, 32, kRed}, {40, 32, kWhite}, {40, 12, kBlack}, {40, 52, kBlack}}},
      // Fill: 128 x 64 centred, cropping left and right: the red quarter is off screen.
      {2, {{1, 1, kWhite}, {4, 32, kWhite}, {62, 62, kWhite}}},
  };
  for (const Case& c : cases) {
    auto surface = Target(64, 64);
    auto picture = Picture();
    KL_2D_Light light;
    light.RestoreDeviceObjects();
    light.SetPicture(picture.Get(), 128, 64);
    light.FitPicture(ScreenQuad::FullViewport(64, 64));
    light.SetViewMode(c.mode);
    ApplyPictureRenderStates(device_->device());
    const PixelImage image = DrawFrame(light, surface.Get());
    for (const Sample& s : c.samples)
      EXPECT_EQ(image.Rgb(s.x, s.y), s.rgb) << "mode " << c.mode << " at " << s.x << "," << s.y;
  }
}

TEST_F(PictureRendererTest, FittedPictureIsPublished) {
  auto surface = Target(64, 64);
  auto picture = Picture();
  KL_2D_Light light;
  light.RestoreDeviceObjects();
  light.SetPicture(picture.Get(), 128, 64);
  light.FitPicture(ScreenQuad::FullViewport(64, 64));
  const ScreenViewport& published = ScreenViewport::Get();
  EXPECT_EQ(published.pictureWidth(), 128u);
  EXPECT_EQ(published.pictureHeight(), 64u);
  EXPECT_FLOAT_EQ(published.scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(published.pictureQuad().c[1].y, 16.0f);  // left-top
  EXPECT_FLOAT_EQ(published.pictureQuad().c[2].x, 64.0f);  // right-bottom
  EXPECT_FLOAT_EQ(published.pictureQuad().c[2].y, 48.0f);
}

TEST_F(PictureRendererTest, NestedTargetViewsRestoreInReverseOrder) {
  auto surface = Target(64, 64);
  KL_2D_Light light;
  light.RestoreDeviceObjects();
  light.FitPicture(ScreenQuad::FullViewport(64, 64));
  light.PushTargetView(512, 512, 3);
  EXPECT_TRUE(light.inTargetView());
  EXPECT_FLOAT_EQ(light.screenRect().c[3].x, 512.0f);
  light.PushTargetView(128, 32, 3);
  EXPECT_FLOAT_EQ(light.screenRect().c[0].y, 32.0f);
  light.PopTargetView();
  EXPECT_TRUE(light.inTargetView());
  EXPECT_FLOAT_EQ(light.screenRect().c[3].x, 512.0f);
  light.PopTargetView();
  EXPECT_FALSE(light.inTargetView());
  EXPECT_FLOAT_EQ(light.screenRect().c[3].x, 64.0f);
  EXPECT_EQ(GetViewStack().size(), 0u);
}

TEST_F(PictureRendererTest, OffscreenPairTakesTheLargestMultipleAndFlipsAlternately) {
  auto surface = Target(64, 48);
  KL_2D_Light light;
  light.RestoreDeviceObjects();
  light.SetRenderStates();
  ASSERT_NE(light.offscreenPair().current(), nullptr);
  EXPECT_EQ(light.offscreenPair().width(), 192u);
  EXPECT_EQ(light.offscreenPair().height(), 144u);
  IDirect3DDevice9* dev = device_->device();
  ASSERT_EQ(dev->BeginScene(), D3D_OK);
  light.BeginOffscreenPass();
  EXPECT_TRUE(light.inOffscreenPass());
  IDirect3DTexture9* first = light.FlipOffscreenTarget();
  IDirect3DTexture9* second = light.FlipOffscreenTarget();
  EXPECT_NE(first, second);
  EXPECT_EQ(light.FlipOffscreenTarget(), first);
  light.EndOffscreenPass(true);
  dev->EndScene();
  EXPECT_FALSE(light.inOffscreenPass());
  EXPECT_FLOAT_EQ(light.screenRect().c[3].x, 0.0f);  // the rectangle from before the pass
  EXPECT_EQ(GetViewStack().size(), 0u);
}

// Every slide's renderer on a device draws through one pair: a slide that becomes current
// keeps the textures the slide before it made, a reset makes them again once, and the pair
// goes with the last renderer.
TEST_F(PictureRendererTest, TheSlidesShareOnePairAndASlideChangeKeepsIt) {
  auto surface = Target(64, 48);
  std::weak_ptr<OffscreenTargets> shared;
  {
    KL_2D_Light first, second;
    first.RestoreDeviceObjects();
    second.RestoreDeviceObjects();
    first.SetRenderStates();
    IDirect3DTexture9* made = first.offscreenPair().current();
    ASSERT_NE(made, nullptr);
    second.SetRenderStates();  // the show moves on
    EXPECT_EQ(&second.offscreenPair(), &first.offscreenPair());
    EXPECT_EQ(second.offscreenPair().current(), made) << "a slide change made the targets again";
    first.SetRenderStates();  // and back
    EXPECT_EQ(first.offscreenPair().current(), made);
    first.InvalidateDeviceObjects();  // a reset: both slides let go
    second.InvalidateDeviceObjects();
    EXPECT_EQ(second.offscreenPair().current(), nullptr);
    second.SetRenderStates();
    EXPECT_NE(second.offscreenPair().current(), nullptr);
    EXPECT_EQ(first.offscreenPair().current(), second.offscreenPair().current());
    shared = OffscreenTargets::For(device_->device());
  }
  EXPECT_TRUE(shared.expired());
}

TEST_F(PictureRendererTest, WithoutAPairThePassIsSkipped) {
  auto surface = Target(16, 16);
  KL_2D_Light light;
  light.InvalidateDeviceObjects();  // as after a loss: no pair textures
  light.BeginOffscreenPass();
  EXPECT_FALSE(light.inOffscreenPass());
  EXPECT_EQ(light.FlipOffscreenTarget(), nullptr);  // the picture (none here), never a missing target
  EXPECT_EQ(light.EndOffscreenPass(false), nullptr);
  EXPECT_EQ(GetViewStack().size(), 0u);
}

}  // namespace
}  // namespace zv
