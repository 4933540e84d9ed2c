// The underwater light on a device under Wine: the whole scene wavers from frame to frame
// through the water while keeping its colours, the values on the effect follow the
// formulas, without its effect the scene shows unbent, and a device reset leaves it
// wavering.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include "compiled_effects.h"
#include "light_device_test.h"
#include "render/lights/underwater_light.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kW = 128, kH = 96;

uint32_t Checks(UINT x, UINT y) { return ((x / 8 + y / 8) % 2) ? 0xE0E0E0u : 0x203080u; }

class UnderwaterDevice : public test::LightDeviceTest {
 protected:
  void SetUp() override {
    LightDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeScreen(kW, kH);
    resources_.AddTexture(u"checks.png", Texture(kW, kH, Checks), kW, kH);
    const std::vector<uint8_t> bytes = test::CompiledEffectBytes("underwater");
    ComPtr<ID3DXEffect> effect;
    ASSERT_EQ(D3DXCreateEffect(dev(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect.GetAddressOf(), nullptr),
              D3D_OK);
    resources_.AddEffect(u"water.fxo", effect);
  }

  std::unique_ptr<FakeUndervater> Water(const char16_t* effect = u"water.fxo") {
    auto record = std::make_unique<FakeUndervaterRecord>();
    record->picture.Assign({u"checks.png", 0});
    record->water.effect_link.Assign({effect, 0});
    record->water.amplitude.Set(200);  // x 0.000125: a bend of 0.025, three pixels here
    return std::make_unique<FakeUndervater>(std::move(record));
  }
};

TEST_F(UnderwaterDevice, TheWholeSceneWaversAndKeepsItsColours) {
  auto water = Water();
  Start(*water);
  ASSERT_NE(water->waterEffect(), nullptr);
  EXPECT_TRUE(water->NeedsOffscreenPass());
  const PixelImage a = Frame(*water, 0.1f);
  test::KeepFrame(a, "underwater");
  int bent = 0, foreign = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) {
      bent += test::NearRgb(a.Rgb(x, y), Checks(x, y), 8) ? 0 : 1;
      foreign += test::NearRgb(a.Rgb(x, y), 0xE0E0E0, 200) ? 0 : 1;
    }
  EXPECT_GT(bent, 300) << "the checks are bent";
  EXPECT_EQ(foreign, 0);
  float t = 0.1f;
  PixelImage b;
  for (int i = 0; i < 3; ++i) b = Frame(*water, t += 0.1f);
  EXPECT_GT(test::Differing(a, b, 8), 300) << "the water moves";
}

TEST_F(UnderwaterDevice, ValuesOnTheEffectFollowTheFormulas) {
  auto water = Water();
  Start(*water);
  ID3DXEffect* effect = water->waterEffect();
  ASSERT_NE(effect, nullptr);
  float expected[2], frequency[2], value = 0;
  // The slide's clock starts at 0: each frame steps the water by the time since the last,
  // 25 times over, and nothing else steps it.
  Frame(*water, 0.1f);
  effect->GetFloat("time", &value);
  EXPECT_NEAR(value, 0.1f * 25 * 0.08f, 1e-5f);
  Frame(*water, 0.2f);
  const KL_UnderwaterFX& fx = water->light().water;
  fx.Frequency(float(kW), float(kH), expected);
  effect->GetFloatArray("frequency", frequency, 2);
  EXPECT_FLOAT_EQ(frequency[0], expected[0]);
  EXPECT_FLOAT_EQ(frequency[1], expected[1]);
  effect->GetFloat("amplitude", &value);
  EXPECT_FLOAT_EQ(value, 0.025f);
  effect->GetFloat("time", &value);
  EXPECT_FLOAT_EQ(value, fx.WaveTime());
  EXPECT_NEAR(value, 0.2f * 25 * 0.08f, 1e-5f);
}

TEST_F(UnderwaterDevice, WithoutItsEffectTheSceneShowsUnbent) {
  auto water = Water(u"missing.fxo");
  Start(*water);
  const PixelImage a = Frame(*water, 0.1f);
  EXPECT_EQ(test::Differing(a, Frame(*water, 0.5f), 2), 0);
  EXPECT_TRUE(test::NearRgb(a.Rgb(3, 3), Checks(3, 3), 4));
  EXPECT_TRUE(test::NearRgb(a.Rgb(12, 3), Checks(12, 3), 4));
}

TEST_F(UnderwaterDevice, ItWaversOnAfterADeviceReset) {
  auto water = Water();
  Start(*water);
  Frame(*water, 0.1f);
  ASSERT_NO_FATAL_FAILURE(ResetDevice(*water));
  const PixelImage a = Frame(*water, 0.3f);
  const PixelImage b = Frame(*water, 0.6f);
  EXPECT_GT(test::Differing(a, b, 8), 300);
}

// The water reads the whole frame at the screen's size: it draws through the device's pair
// at 1 x the screen, instead of nine times the filling on every frame in the sharp pair of
// the engine's multiple, which a plain slide after it still finds as it left it.
TEST_F(UnderwaterDevice, TheSceneIsDrawnAtTheScreensSizeAndAPlainSlideKeepsItsSharpPair) {
  auto record = std::make_unique<PictureLightRecord>();
  record->picture.Assign({u"checks.png", 0});
  std::unique_ptr<KL_2D_Light> plain(MakePictureRenderer(std::move(record)));
  Start(*plain);
  IDirect3DTexture9* sharp = plain->offscreenPair().current();
  ASSERT_NE(sharp, nullptr);
  EXPECT_EQ(plain->offscreenPair().width(), Engine().offscreenMultiple * kW);
  auto water = Water();
  Start(*water);
  ASSERT_NE(water->offscreenPair().current(), nullptr);
  EXPECT_EQ(water->offscreenPair().width(), kW);
  EXPECT_EQ(water->offscreenPair().height(), kH);
  const PixelImage a = Frame(*water, 0.1f);
  EXPECT_GT(test::Differing(a, Frame(*water, 0.4f), 8), 300);
  plain->SetRenderStates();  // the show moves on
  EXPECT_EQ(plain->offscreenPair().current(), sharp) << "the sharp pair was made again";
  ASSERT_NO_FATAL_FAILURE(ResetDevice(*water));  // both pairs go and come back
  plain->InvalidateDeviceObjects();
  water->SetRenderStates();
  EXPECT_EQ(water->offscreenPair().width(), kW);
}

}  // namespace
}  // namespace zv
