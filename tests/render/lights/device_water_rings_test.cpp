// The water ring light on a device under Wine: the picture seen through still water, rings
// that bend it from frame to frame, the whole scene through the water, a wide picture
// without holes, and a device reset after which the buffers are made again.
#include <gtest/gtest.h>

#include "document/crt_random.h"
#include "light_device_test.h"
#include "render/lights/water_ring_light.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kW = 128, kH = 96;

// Checks of 8 pixels: any bend of the picture shows.
uint32_t Checks(UINT x, UINT y) { return ((x / 8 + y / 8) % 2) ? 0xE0E0E0u : 0x203080u; }

class WaterRingDevice : public test::LightDeviceTest {
 protected:
  void SetUp() override {
    LightDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeScreen(kW, kH);
    CrtSrand(9);
    resources_.AddTexture(u"checks.png", Texture(kW, kH, Checks), kW, kH);
    // Checks of 64 texels: 16 pixels once fitted.
    resources_.AddTexture(u"wide.png", Texture(512, 16, [](UINT x, UINT) { return Checks(x / 8, 0); }), 512, 16);
  }

  std::unique_ptr<KL_WaterRingLight> Rings(int32_t wholeScene, const char16_t* picture = u"checks.png") {
    auto record = std::make_unique<KL_WaterRingLightRecord>();
    record->picture.Assign({picture, 0});
    record->whole_scene.Assign(wholeScene);
    record->drop_rate.Set(300);  // five drops a second
    record->drop_strength.Set(100);
    record->refraction_depth.Set(160);  // a deep look into the water: the rings bend plainly
    return std::make_unique<KL_WaterRingLight>(std::move(record));
  }
};

bool IsCheckColour(uint32_t rgb) {
  return test::NearRgb(rgb, 0xE0E0E0, 90) || test::NearRgb(rgb, 0x203080, 90);
}

// Pixels that are neither check colour nor a mix of the two (greys to blues).
int Foreign(const PixelImage& image, UINT top, UINT bottom) {
  int n = 0;
  for (UINT y = top; y < bottom; ++y)
    for (UINT x = 0; x < kW; ++x) {
      const uint32_t rgb = image.Rgb(x, y);
      const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      n += (b + 8 < r || b + 8 < g) && !IsCheckColour(rgb) ? 1 : 0;  // blue never falls below red or green
    }
  return n;
}

TEST_F(WaterRingDevice, StillWaterShowsThePicture) {
  auto rings = Rings(0);
  Start(*rings);
  ASSERT_TRUE(rings->hasBuffers());
  EXPECT_EQ(rings->field().columns(), 128u);
  EXPECT_EQ(rings->field().rows(), 96u);
  const PixelImage image = Frame(*rings, 0.0f);
  int checks = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) checks += IsCheckColour(image.Rgb(x, y));
  EXPECT_GT(checks, int(kW * kH * 9 / 10)) << "through still water the picture is the picture";
}

TEST_F(WaterRingDevice, RingsBendThePictureFromFrameToFrame) {
  auto rings = Rings(0);
  Start(*rings);
  float t = 0;
  PixelImage a, b;
  for (int i = 0; i < 30; ++i) a = Frame(*rings, t += 0.05f);
  for (int i = 0; i < 6; ++i) b = Frame(*rings, t += 0.05f);
  test::KeepFrame(a, "rings_a");
  test::KeepFrame(b, "rings_b");
  EXPECT_GT(test::Differing(a, b, 40), 150);
  EXPECT_EQ(Foreign(b, 0, kH), 0) << "the water shows only the picture's own colours and highlights";
}

TEST_F(WaterRingDevice, TheWholeSceneThroughTheWater) {
  auto rings = Rings(1);
  Start(*rings);
  EXPECT_TRUE(rings->NeedsOffscreenPass());
  float t = 0;
  PixelImage a, b;
  for (int i = 0; i < 30; ++i) a = Frame(*rings, t += 0.05f);
  for (int i = 0; i < 6; ++i) b = Frame(*rings, t += 0.05f);
  EXPECT_GT(test::Differing(a, b, 40), 150);
  int checks = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) checks += IsCheckColour(b.Rgb(x, y));
  EXPECT_GT(checks, int(kW * kH / 2));
}

TEST_F(WaterRingDevice, AWidePictureHasNoHoles) {
  auto rings = Rings(0, u"wide.png");
  Start(*rings, 1);
  float t = 0;
  PixelImage image;
  for (int i = 0; i < 20; ++i) image = Frame(*rings, t += 0.05f);
  test::KeepFrame(image, "rings_wide");
  // Fitted: 128 x 4 in the middle of the view; the checks, or their mix where two meet.
  EXPECT_EQ(Foreign(image, 47, 49), 0);
  for (UINT x = 2; x < kW - 2; ++x) EXPECT_GT(image.Rgb(x, 48) & 0xFF, 100u) << "a hole at " << x;
}

TEST_F(WaterRingDevice, TheBuffersComeBackAfterADeviceReset) {
  auto rings = Rings(0);
  Start(*rings);
  float t = 0;
  for (int i = 0; i < 5; ++i) Frame(*rings, t += 0.05f);
  rings->InvalidateDeviceObjects();
  EXPECT_FALSE(rings->hasBuffers());
  ResetDevice(*rings);
  EXPECT_TRUE(rings->hasBuffers());
  PixelImage a, b;
  for (int i = 0; i < 20; ++i) a = Frame(*rings, t += 0.05f);
  for (int i = 0; i < 6; ++i) b = Frame(*rings, t += 0.05f);
  EXPECT_GT(test::Differing(a, b, 40), 150);
}

}  // namespace
}  // namespace zv
