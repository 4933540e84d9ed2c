// The first frame shows only the splash square on black; the fade overlay at opacity a
// darkens what lies under it by (1 - a).
#include <gtest/gtest.h>

#include "render/engine_context.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "render/show/splash_frame.h"
#include "support/d3d_test_device.h"
#include "support/device_test.h"

namespace zv {
namespace {

using test::PixelImage;

class ShowDevice : public test::DeviceTest {
 protected:
  // A render target of w x h made current, with the engine pointed at it as the back buffer.
  ComPtr<IDirect3DSurface9> Target(UINT w, UINT h) {
    ComPtr<IDirect3DSurface9> surface;
    EXPECT_NE(device_->MakeTarget(w, h, D3DFMT_X8R8G8B8, &surface), nullptr);
    SetEngineContext({}, device_->device());
    Engine().backBufferWidth = w;
    Engine().backBufferHeight = h;
    return surface;
  }
  void TearDown() override { SetEngineContext({}, nullptr); }
};

TEST_F(ShowDevice, SplashFrameIsOnlyTheSquareOnBlack) {
  auto surface = Target(300, 240);
  IDirect3DDevice9* dev = device_->device();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(90, 90, 90), 1.0f, 0);  // stale content
  LoadingQuad splash;
  ASSERT_TRUE(DrawSplashFrame(dev, splash));
  ASSERT_NE(splash.texture(), nullptr) << "the program's KLR/5 did not decode";
  const PixelImage image = device_->Read(surface.Get());
  // Side 160 = two thirds of 240, centred: x 70..230, y 40..200.
  size_t lit = 0;
  for (UINT y = 0; y < image.height; ++y) {
    for (UINT x = 0; x < image.width; ++x) {
      const bool inside = x >= 70 && x < 230 && y >= 40 && y < 200;
      if (!inside) {
        ASSERT_EQ(image.Rgb(x, y), 0u) << "outside the square at " << x << "," << y;
      } else if (image.Rgb(x, y) != 0) {
        ++lit;
      }
    }
  }
  // The splash picture is mostly dark, but its glowing disc covers a good part of it.
  EXPECT_GT(lit, size_t(160 * 160 / 10));
}

TEST_F(ShowDevice, FadeOverlayDarkensByOneMinusAlpha) {
  struct Case { float alpha; } cases[] = {{0.0f}, {0.25f}, {0.5f}, {0.75f}, {1.0f}};
  for (const Case& c : cases) {
    auto surface = Target(32, 32);
    IDirect3DDevice9* dev = device_->device();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(200, 120, 40), 1.0f, 0);
    ApplyPictureRenderStates(dev);
    ColorQuad overlay;
    overlay.Set(ScreenQuad::FullViewport(32, 32), 0);  // black, alpha 0
    overlay.SetAlphas(c.alpha, c.alpha, c.alpha, c.alpha);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    DrawColorBatch(dev, &overlay);
    dev->EndScene();
    const PixelImage image = device_->Read(surface.Get());
    const float keep = 1.0f - static_cast<float>(static_cast<int>(c.alpha * 255)) / 255.0f;
    const int expected[3] = {static_cast<int>(200 * keep + 0.5f), static_cast<int>(120 * keep + 0.5f),
                             static_cast<int>(40 * keep + 0.5f)};
    for (UINT y : {0u, 16u, 31u}) {
      for (UINT x : {0u, 16u, 31u}) {
        const uint32_t p = image.Rgb(x, y);
        const int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 1) << "alpha " << c.alpha << " channel " << k;
      }
    }
  }
}

TEST_F(ShowDevice, NullOverlayDrawsNothing) {
  auto surface = Target(8, 8);
  IDirect3DDevice9* dev = device_->device();
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(1, 2, 3), 1.0f, 0);
  ASSERT_EQ(dev->BeginScene(), D3D_OK);
  DrawColorBatch(dev, nullptr);
  dev->EndScene();
  EXPECT_EQ(device_->Read(surface.Get()).Rgb(4, 4), 0x010203u);
}

}  // namespace
}  // namespace zv
