// The matrix code light on a device under Wine: glyph columns rain over the picture or over
// black and change from frame to frame, glyphs follow the picture's luminance, and a
// missing glyph strip, a cell larger than the window and a device reset leave frames that
// go on.
#include <gtest/gtest.h>

#include "document/crt_random.h"
#include "light_device_test.h"
#include "render/lights/matrix_code_light.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kW = 128, kH = 96;
constexpr uint32_t kGreen = 0x00FF00;  // COLORREF and RGB alike

class MatrixCodeDevice : public test::LightDeviceTest {
 protected:
  void SetUp() override {
    LightDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeScreen(kW, kH);
    CrtSrand(1);
    // A strip of 4 glyph slices (32 x 64: 2 + 2): each a solid white block with a clear
    // margin, so glyph pixels are plainly the glyph colour.
    std::vector<uint32_t> texels(32 * 64);
    for (UINT y = 0; y < 64; ++y)
      for (UINT x = 0; x < 32; ++x) texels[y * 32 + x] = (x > 4 && x < 28 && y % 16 > 2 && y % 16 < 14) ? 0xFFFFFFFFu : 0x00FFFFFFu;
    resources_.AddTexture(u"glyphs.png", device_->MakeTexture(32, 64, D3DFMT_A8R8G8B8, texels), 32, 64);
    resources_.AddTexture(u"grey.png", Texture(kW, kH, [](UINT, UINT) { return 0x404040u; }), kW, kH);
    // White on the left half, black on the right.
    resources_.AddTexture(u"halves.png", Texture(kW, kH, [](UINT x, UINT) { return x < kW / 2 ? 0xFFFFFFu : 0u; }), kW,
                          kH);
  }

  std::unique_ptr<KL_MatrixCodeLight> Light(int32_t pictureMode, const char16_t* picture = u"grey.png",
                                            uint32_t cell = 8, uint32_t bright = 0xFFFFFF) {
    auto record = std::make_unique<KL_MatrixCodeLightRecord>();
    record->picture.Assign({picture, 0});
    record->glyph_image.Assign({u"glyphs.png", 0});
    record->picture_mode.Assign(pictureMode);
    record->glyph_color.Assign(kGreen);
    record->bright_color.Assign(bright);
    record->density.Assign(100);  // every idle column starts a run each frame
    record->cell_size.Assign(cell);
    return std::make_unique<KL_MatrixCodeLight>(std::move(record));
  }

  // Frames until the rain is under way.
  PixelImage Run(KL_MatrixCodeLight& light, int frames, float* t) {
    PixelImage image;
    for (int i = 0; i < frames; ++i) image = Frame(light, *t += 0.05f);
    return image;
  }
};

int CountRgb(const PixelImage& image, uint32_t rgb, int tolerance = 40) {
  int n = 0;
  for (UINT y = 0; y < image.height; ++y)
    for (UINT x = 0; x < image.width; ++x) n += test::NearRgb(image.Rgb(x, y), rgb, tolerance) ? 1 : 0;
  return n;
}

TEST_F(MatrixCodeDevice, GlyphsRainOverBlackAndChangeFromFrameToFrame) {
  auto light = Light(2);  // nothing under the glyphs
  Start(*light);
  EXPECT_EQ(light->grid().columns(), int(kW / 8 + 1)) << "the grid covers the fitted picture in screen pixels";
  float t = 0;
  const PixelImage a = Run(*light, 30, &t);
  const PixelImage b = Run(*light, 5, &t);
  const int green = CountRgb(a, kGreen) + CountRgb(a, 0xFFFFFF);
  EXPECT_GT(green, int(kW * kH / 20)) << "the rain has begun";
  EXPECT_GT(CountRgb(a, 0), int(kW * kH / 10)) << "between the glyphs the screen is black";
  EXPECT_GT(test::Differing(a, b, 30), 50) << "the columns move";
}

TEST_F(MatrixCodeDevice, OverThePictureTheRestIsThePicture) {
  auto light = Light(0);
  Start(*light);
  float t = 0;
  const PixelImage image = Run(*light, 30, &t);
  const int grey = CountRgb(image, 0x404040, 2);
  EXPECT_GT(grey, int(kW * kH / 10)) << "the picture shows between the glyphs";
  EXPECT_GT(CountRgb(image, kGreen, 60), 50) << "glyphs lie over it";
}

TEST_F(MatrixCodeDevice, GlyphsFollowThePicturesLuminance) {
  // Bright glyphs keep their full opacity: black ones stay unseen over the black ground.
  auto light = Light(1, u"halves.png", 8, 0);
  Start(*light);
  ASSERT_EQ(light->luminance().size(), 256u * 256u);
  EXPECT_NEAR(light->luminance()[256 * 100 + 10], 1.0f, 0.02f);
  EXPECT_NEAR(light->luminance()[256 * 100 + 240], 0.0f, 0.02f);
  float t = 0;
  const PixelImage image = Run(*light, 40, &t);
  int left = 0, right = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) {
      if (!test::NearRgb(image.Rgb(x, y), kGreen, 60)) continue;
      (x < kW / 2 - 8 ? left : x > kW / 2 + 8 ? right : left) += 1;
    }
  EXPECT_GT(left, 100);
  EXPECT_EQ(right, 0) << "over black the glyphs vanish";
}

TEST_F(MatrixCodeDevice, WithoutTheGlyphStripTheFrameIsTheBarePicture) {
  auto record = std::make_unique<KL_MatrixCodeLightRecord>();
  record->picture.Assign({u"grey.png", 0});
  record->glyph_image.Assign({u"missing.png", 0});
  KL_MatrixCodeLight light(std::move(record));
  Start(light);
  EXPECT_FALSE(light.hasGlyphs());
  float t = 0;
  for (int i = 0; i < 10; ++i) {
    const PixelImage image = Frame(light, t += 0.1f);
    ASSERT_EQ(CountRgb(image, 0x404040, 1), int(kW * kH)) << "frame " << i;
  }
}

TEST_F(MatrixCodeDevice, ACellLargerThanTheWindowRunsOnOneCell) {
  auto light = Light(2, u"grey.png", 400);
  Start(*light);
  EXPECT_EQ(light->grid().columns(), 1);
  EXPECT_EQ(light->grid().rows(), 1);
  float t = 0;
  Run(*light, 20, &t);  // nothing divides by zero
}

TEST_F(MatrixCodeDevice, FramesGoOnAfterADeviceReset) {
  auto light = Light(2);
  Start(*light);
  float t = 0;
  Run(*light, 10, &t);
  ResetDevice(*light);
  const PixelImage image = Run(*light, 30, &t);
  EXPECT_GT(CountRgb(image, kGreen) + CountRgb(image, 0xFFFFFF), int(kW * kH / 20));
}

}  // namespace
}  // namespace zv
