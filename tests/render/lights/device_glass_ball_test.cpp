// The glass ball light on a device under Wine: the ball shows the picture refracted in the
// middle of the view, the background round it (the gradient, or a fitted image with bars
// whose texels line up round the ball), the scene swings and scrolls inside, and portrait
// pictures and a device reset leave frames that go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "light_device_test.h"
#include "render/lights/glass_ball_light.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kW = 128, kH = 96;
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreenRef = 0x00FF00;

class GlassBallDevice : public test::LightDeviceTest {
 protected:
  void SetUp() override {
    LightDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeScreen(kW, kH);
    // The picture: red left, blue right, the view's shape.
    resources_.AddTexture(u"halves.png", Texture(kW, kH, [](UINT x, UINT) { return x < kW / 2 ? kRed : kBlue; }), kW,
                          kH);
    resources_.AddTexture(u"tall.png", Texture(32, 64, [](UINT x, UINT) { return x < 16 ? kRed : kBlue; }), 32, 64);
    // A square background whose red runs across: where a texel lands is plain.
    resources_.AddTexture(u"ramp.png", Texture(64, 64, [](UINT x, UINT) { return (x * 4) << 16 | 0x40; }), 64, 64);
  }

  std::unique_ptr<KL_GlassBallLight> Light(int32_t turnMode, bool imageBackground = false,
                                           const char16_t* picture = u"halves.png") {
    auto record = std::make_unique<KL_GlassBallLightRecord>();
    record->picture.Assign({picture, 0});
    record->overlay1_image.Assign({u"none.png", 0});
    record->overlay2_image.Assign({u"none.png", 0});
    record->background_image.Assign({u"ramp.png", 0});
    record->gradient_top.Assign(kGreenRef);
    record->gradient_bottom.Assign(kGreenRef);
    record->turn_mode.Assign(turnMode);
    record->image_background.Assign(imageBackground ? 1 : 0);
    return std::make_unique<KL_GlassBallLight>(std::move(record));
  }
};

bool IsPictureColour(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return g < 60 && (r > 150 || b > 150);
}

// The picture's red, its blue, or the blend of the two where they meet (in the middle and
// where the scrolled scene wraps round): no hole to the gradient or to black.
bool IsPictureOrSeam(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return g < 60 && r + b > 200;
}

TEST_F(GlassBallDevice, TheBallShowsThePictureAndTheGradientLiesRoundIt) {
  auto light = Light(0);
  Start(*light);
  ASSERT_TRUE(light->hasBumpMap());
  ASSERT_TRUE(light->hasMask());
  EXPECT_EQ(light->effectiveViewMode(), 2) << "over the gradient the view fills";
  EXPECT_NEAR(light->ballScale().zc, -600.0f, 0.5f) << "ball size 100, a picture of the view's shape";
  const PixelImage image = Frame(*light, 0.1f);
  // Round the ball: the gradient (green).
  for (auto [x, y] : {std::pair{2u, 2u}, {125u, 2u}, {2u, 93u}, {125u, 93u}, {10u, 48u}})
    EXPECT_EQ(image.Rgb(x, y), 0x00FF00u) << x << "," << y;
  // In the ball: the picture, red on the left of the middle and blue on the right.
  int picture = 0;
  for (UINT y = 30; y < 66; ++y)
    for (UINT x = 46; x < 82; ++x) picture += IsPictureColour(image.Rgb(x, y)) ? 1 : 0;
  EXPECT_GT(picture, 36 * 36 * 9 / 10);
  EXPECT_GT((image.Rgb(58, 48) >> 16) & 0xFF, 150u) << "red left of the middle";
  EXPECT_GT(image.Rgb(70, 48) & 0xFF, 150u) << "blue right of it";
}

TEST_F(GlassBallDevice, AnImageBackgroundIsFittedWithBarsAndLinesUpRoundTheBall) {
  auto light = Light(0, true);
  Start(*light, 1);
  EXPECT_EQ(light->effectiveViewMode(), 1);
  const PixelImage image = Frame(*light, 0.1f);
  EXPECT_EQ(image.Rgb(4, 48), 0u) << "a bar left of the square image";
  EXPECT_EQ(image.Rgb(123, 48), 0u) << "and right of it";
  // The image covers x 16 .. 112; its red grows by 4 every texel (1.5 pixels).
  auto expected = [](UINT x) { return uint32_t(std::min(252.0f, std::floor((float(x) + 0.5f - 16) / 1.5f) * 4)); };
  // Inside the ball's square but outside its circle the mask lets the background through:
  // it must carry on the background quad's ramp without a seam.
  for (auto [x, y] : {std::pair{22u, 6u}, {104u, 6u}, {22u, 90u}, {104u, 90u}, {30u, 4u}}) {
    const uint32_t rgb = image.Rgb(x, y);
    EXPECT_NEAR(int((rgb >> 16) & 0xFF), int(expected(x)), 14) << x << "," << y;
    EXPECT_EQ(rgb & 0xFF, 0x40u) << x << "," << y;
  }
  EXPECT_TRUE(IsPictureColour(image.Rgb(58, 48)));
}

// Filled or stretched, the image covers the whole view (nothing left from an earlier frame
// shows above or below it), and still lines up round the ball, which keeps its size in the
// image. The square image is 128 pixels wide either way: its red grows by 4 every two
// pixels.
TEST_F(GlassBallDevice, AFilledOrStretchedImageBackgroundCoversTheWholeView) {
  for (const int mode : {2, 0}) {
    SCOPED_TRACE(mode);
    auto light = Light(0, true);
    Start(*light, mode);
    EXPECT_EQ(light->effectiveViewMode(), mode);
    light->FrameMove(0.1f);
    ASSERT_EQ(dev()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 255), 1.0f, 0), D3D_OK);
    const PixelImage image = Frame(*light, 0.1f);
    int stale = 0;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) stale += image.Rgb(x, y) == 0xFF00FFu ? 1 : 0;
    EXPECT_EQ(stale, 0);
    auto expected = [](UINT x) { return uint32_t(std::min(252.0f, std::floor((float(x) + 0.5f) / 2) * 4)); };
    test::KeepFrame(image, "glass_ball_mode_" + std::to_string(mode));
    // The view's corners lie outside the ball's circle, where the mask shows the background.
    for (auto [x, y] : {std::pair{2u, 1u}, {125u, 1u}, {2u, 94u}, {125u, 94u}, {8u, 4u}}) {
      const uint32_t rgb = image.Rgb(x, y);
      EXPECT_NEAR(int((rgb >> 16) & 0xFF), int(expected(x)), 14) << x << "," << y;
      EXPECT_EQ(rgb & 0xFF, 0x40u) << x << "," << y;
    }
    EXPECT_TRUE(IsPictureColour(image.Rgb(58, 48)));
  }
}

TEST_F(GlassBallDevice, TheSceneSwingsInsideTheBallAndTheBackgroundStays) {
  auto light = Light(3);
  Start(*light);
  const PixelImage a = Frame(*light, 1.0f);
  const PixelImage b = Frame(*light, 9.0f);  // a quarter swing later
  int insideChanged = 0, outsideChanged = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) {
      const float dx = float(x) - 64, dy = float(y) - 48;
      const bool inside = dx * dx + dy * dy < 40 * 40, outside = dx * dx + dy * dy > 52 * 52;
      const bool changed = !test::NearRgb(a.Rgb(x, y), b.Rgb(x, y), 20);
      insideChanged += inside && changed;
      outsideChanged += outside && changed;
    }
  EXPECT_GT(insideChanged, 50);
  EXPECT_EQ(outsideChanged, 0);
}

TEST_F(GlassBallDevice, TheSceneScrollsRoundInsideTheBall) {
  auto light = Light(1);
  Start(*light);
  const PixelImage a = Frame(*light, 1.0f);
  const PixelImage b = Frame(*light, 5.0f);
  EXPECT_TRUE(light->turn().scrolling);
  int changed = 0;
  for (UINT y = 30; y < 66; ++y)
    for (UINT x = 40; x < 88; ++x) changed += !test::NearRgb(a.Rgb(x, y), b.Rgb(x, y), 20);
  EXPECT_GT(changed, 100);
  for (UINT y = 30; y < 66; y += 4)
    for (UINT x = 40; x < 88; x += 4)
      EXPECT_TRUE(IsPictureOrSeam(b.Rgb(x, y))) << "the scene wraps round: " << x << "," << y;
}

TEST_F(GlassBallDevice, APortraitPictureStillShowsInTheBall) {
  auto light = Light(3, false, u"tall.png");
  Start(*light);
  const PixelImage image = Frame(*light, 2.0f);
  EXPECT_TRUE(IsPictureColour(image.Rgb(64, 48)));
}

TEST_F(GlassBallDevice, FramesGoOnAfterADeviceReset) {
  auto light = Light(3);
  Start(*light);
  Frame(*light, 0.5f);
  ResetDevice(*light);
  const PixelImage image = Frame(*light, 1.0f);
  EXPECT_TRUE(IsPictureColour(image.Rgb(64, 48)));
  EXPECT_EQ(image.Rgb(2, 2), 0x00FF00u);
}

}  // namespace
}  // namespace zv
