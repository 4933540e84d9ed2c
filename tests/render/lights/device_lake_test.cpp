// The lake light on a device under Wine: below the horizon the band above it shows mirrored
// and tinted, the water ripples from frame to frame while the land above stays still, the
// document's own normal map replaces the derived one, and a device reset leaves it rippling.
#include <gtest/gtest.h>

#include "light_device_test.h"
#include "render/lights/lake_light.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kW = 128, kH = 96;

// Bands of colour down the picture: red grows with the row, so a mirrored row is plain.
uint32_t Band(UINT, UINT y) { return (y * 255 / (kH - 1)) << 16 | 0x0000A0; }

class LakeDevice : public test::LightDeviceTest {
 protected:
  void SetUp() override {
    LightDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeScreen(kW, kH);
    resources_.AddTexture(u"bands.png", Texture(kW, kH, Band), kW, kH);
  }

  std::unique_ptr<FakeLake2D> Lake() {
    auto record = std::make_unique<KL_LakeLightRecord>();
    record->picture.Assign({u"bands.png", 0});
    record->tint_strength.Set(0);  // no tint: the mirrored colours are read as they are
    record->haze_height.Set(0);
    key_ = record->normal_key.guid;
    return std::make_unique<FakeLake2D>(std::move(record));
  }

  Guid key_;
};

int Red(uint32_t rgb) { return int((rgb >> 16) & 0xFF); }

TEST_F(LakeDevice, TheBandAboveTheHorizonShowsMirroredBelowIt) {
  auto lake = Lake();
  Start(*lake);
  EXPECT_TRUE(lake->hasNormalMap()) << "derived from the program's wave image";
  EXPECT_FALSE(lake->normalMapIsTheDocuments());
  EXPECT_EQ(lake->copySide(), 256u);
  const PixelImage image = Frame(*lake, 0.1f);
  const UINT horizon = UINT(kH * (1 - 0.375f));  // 60
  // Above the horizon: the picture itself.
  for (UINT y : {5u, 30u, horizon - 3})
    EXPECT_TRUE(test::NearRgb(image.Rgb(64, y), Band(0, y), 3)) << y;
  // Just below the horizon the water shows the rows just above it; at the bottom, the
  // band's top (a quarter down the picture), give or take the ripples.
  EXPECT_NEAR(Red(image.Rgb(64, horizon + 2)), Red(Band(0, horizon - 2)), 24);
  EXPECT_NEAR(Red(image.Rgb(64, kH - 2)), Red(Band(0, UINT(kH * 0.25f) + 1)), 24);
  EXPECT_LT(Red(image.Rgb(64, kH - 2)), Red(image.Rgb(64, horizon + 2))) << "upside down";
}

TEST_F(LakeDevice, TheWaterRipplesAndTheLandStaysStill) {
  auto lake = Lake();
  Start(*lake);
  const PixelImage a = Frame(*lake, 0.1f);
  float t = 0.1f;
  PixelImage b;
  for (int i = 0; i < 4; ++i) b = Frame(*lake, t += 0.1f);
  int land = 0, water = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) {
      const bool changed = !test::NearRgb(a.Rgb(x, y), b.Rgb(x, y), 2);
      (y < 58 ? land : water) += changed ? 1 : 0;
    }
  EXPECT_EQ(land, 0);
  EXPECT_GT(water, 200);
}

TEST_F(LakeDevice, TheDocumentsNormalMapReplacesTheDerivedOne) {
  auto lake = Lake();
  std::vector<uint32_t> flat(64 * 64, 0);
  resources_.AddGuidTexture(key_, device_->MakeTexture(64, 64, D3DFMT_X8R8G8B8, flat));
  Start(*lake);
  EXPECT_TRUE(lake->normalMapIsTheDocuments());
}

TEST_F(LakeDevice, ItRipplesOnAfterADeviceReset) {
  auto lake = Lake();
  Start(*lake);
  Frame(*lake, 0.1f);
  ResetDevice(*lake);
  ASSERT_TRUE(lake->hasNormalMap());
  const PixelImage a = Frame(*lake, 0.3f);
  const PixelImage b = Frame(*lake, 0.6f);
  EXPECT_GT(test::Differing(a, b, 2), 100);
  EXPECT_TRUE(test::NearRgb(a.Rgb(64, 20), Band(0, 20), 3));
}

}  // namespace
}  // namespace zv
