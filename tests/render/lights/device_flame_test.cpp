// The flame light on a device under Wine: the fire burns over the lower part of the picture
// and flickers while the part above it stays the picture, the heat shimmer bends the whole
// scene from frame to frame, the values on both effects follow the formulas (the fire's
// colours and strength set by the light whatever another fire left on the shared effect),
// a missing effect draws less without failing, and a device reset leaves it burning.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include "compiled_effects.h"
#include "light_device_test.h"
#include "render/lights/flame_light.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kW = 128, kH = 96;

// Dark checks of 8 pixels, so that both a flame and a bend show.
uint32_t Checks(UINT x, UINT y) { return ((x / 8 + y / 8) % 2) ? 0x303840u : 0x101820u; }

class FlameDevice : public test::LightDeviceTest {
 protected:
  void SetUp() override {
    LightDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeScreen(kW, kH);
    resources_.AddTexture(u"checks.png", Texture(kW, kH, Checks), kW, kH);
    // The flame pattern: hot at the bottom, fading to nothing two thirds of the way up.
    resources_.AddTexture(u"pattern.png", Texture(64, 64, [](UINT, UINT y) {
                            const UINT g = y > 20 ? (y - 20) * 255 / 43 : 0;
                            return g << 16 | g << 8 | g;
                          }, D3DFMT_A8R8G8B8), 64, 64);
    resources_.AddTexture(u"noise.png", Texture(64, 64, [](UINT x, UINT y) {
                            return ((x * 37 + y * 91) % 256) << 16 | ((x * 53 + y * 17) % 256) << 8 | (x * y) % 256;
                          }), 64, 64);
    resources_.AddTexture(u"bump.png", Texture(64, 64, [](UINT x, UINT y) {
                            return ((x * 8) % 256) << 16 | ((y * 12) % 256) << 8 | 0x80;
                          }), 64, 64);
    resources_.AddEffect(u"fire.fxo", Effect("fire"));
    resources_.AddEffect(u"shimmer.fxo", Effect("heat_distortion"));
    bare_ = BareFrame();
  }

  ComPtr<ID3DXEffect> Effect(const char* source) {
    const std::vector<uint8_t> bytes = test::CompiledEffectBytes(source);
    ComPtr<ID3DXEffect> effect;
    EXPECT_EQ(D3DXCreateEffect(dev(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect.GetAddressOf(), nullptr),
              D3D_OK)
        << source;
    return effect;
  }

  std::unique_ptr<KL_FlameLight> Flame(int32_t distortion, const char16_t* shimmer = u"shimmer.fxo",
                                       const char16_t* fire = u"fire.fxo") {
    auto record = std::make_unique<KL_FlameLightRecord>();
    record->picture.Assign({u"checks.png", 0});
    record->distortion_on.Assign(distortion);
    record->distortion_effect.Assign({shimmer, 0});
    record->bump_image.Assign({u"bump.png", 0});
    record->strength.Set(400);  // x 0.002 x 0.05: a bend of 0.04, five pixels here
    record->fire.effect_link.Assign({fire, 0});
    record->fire.pattern_image.Assign({u"pattern.png", 0});
    record->fire.noise_image.Assign({u"noise.png", 0});
    record->fire.brightness.Set(50);  // a bright fire
    return std::make_unique<KL_FlameLight>(std::move(record));
  }

  // The checks as the plain picture renderer draws them (its filtering softens the edges
  // of the squares a little).
  PixelImage BareFrame() {
    auto record = std::make_unique<PictureLightRecord>();
    record->picture.Assign({u"checks.png", 0});
    std::unique_ptr<KL_2D_Light> plain(MakePictureRenderer(std::move(record)));
    Start(*plain);
    return Frame(*plain, 0.2f);
  }

  // Pixels unlike the bare picture in rows top .. bottom - 1.
  int Burning(const PixelImage& image, UINT top, UINT bottom, int tolerance = 12) {
    const PixelImage& bare = bare_;
    int n = 0;
    for (UINT y = top; y < bottom; ++y)
      for (UINT x = 0; x < kW; ++x) n += test::NearRgb(image.Rgb(x, y), bare.Rgb(x, y), tolerance) ? 0 : 1;
    return n;
  }

  PixelImage bare_;
};

TEST_F(FlameDevice, TheFireBurnsOverTheLowerPartAndFlickers) {
  auto flame = Flame(0);
  Start(*flame);
  EXPECT_FALSE(flame->NeedsOffscreenPass());
  const PixelImage a = Frame(*flame, 0.2f);
  test::KeepFrame(a, "flame_fire");
  const UINT top = UINT(kH * 0.35f);  // the fire quad's upper edge
  EXPECT_EQ(Burning(a, 0, top - 1, 2), 0) << "above the fire the picture is untouched";
  EXPECT_GT(Burning(a, kH - 20, kH), int(kW) * 10) << "the fire's foot burns";
  // Brighter than the picture at the foot.
  const uint32_t foot = a.Rgb(kW / 2, kH - 4);
  EXPECT_GT(int((foot >> 16) & 0xFF), 0x60);
  PixelImage b;
  float t = 0.2f;
  for (int i = 0; i < 3; ++i) b = Frame(*flame, t += 0.15f);
  EXPECT_GT(test::Differing(a, b, 6), 100) << "the flames move";
}

TEST_F(FlameDevice, TheShimmerBendsTheWholeSceneFromFrameToFrame) {
  auto flame = Flame(1);
  flame->record().SetField("fire_shown", "0");
  Start(*flame);
  ASSERT_NE(flame->distortionEffect(), nullptr);
  EXPECT_TRUE(flame->NeedsOffscreenPass());
  const PixelImage a = Frame(*flame, 0.1f);
  test::KeepFrame(a, "flame_shimmer");
  EXPECT_GT(Burning(a, 0, kH, 4), 200) << "the checks are bent";
  float t = 0.1f;
  PixelImage b;
  for (int i = 0; i < 10; ++i) b = Frame(*flame, t += 0.2f);
  EXPECT_GT(test::Differing(a, b, 4), 200) << "the shimmer moves";
}

TEST_F(FlameDevice, ValuesOnBothEffectsFollowTheFormulasWhateverAnotherFireLeft) {
  auto flame = Flame(1);
  Start(*flame);
  ID3DXEffect* fire = flame->fireEffect();
  ASSERT_NE(fire, nullptr);
  // What another fire drawn before left on the shared effect.
  const float green[3] = {0, 1, 0};
  fire->SetFloatArray("ColorK1", green, 3);
  fire->SetFloat("Brightness", 0.0f);
  fire->SetFloat("Density", -1.0f);
  Frame(*flame, 0.5f);
  Frame(*flame, 0.6f);
  const KL_FireFX& f = flame->light().fire;
  const FireColours colours = f.Colours();
  const FireStrength strength = f.Strength(1.0f);
  float k1[3], k2[3];
  fire->GetFloatArray("ColorK1", k1, 3);
  fire->GetFloatArray("ColorK2", k2, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(k1[i], colours.k1[i]);
    EXPECT_FLOAT_EQ(k2[i], colours.k2[i]);
  }
  float value = 0;
  fire->GetFloat("Brightness", &value);
  EXPECT_FLOAT_EQ(value, strength.brightness);
  fire->GetFloat("Density", &value);
  EXPECT_FLOAT_EQ(value, strength.density);
  float c12[2];
  fire->GetFloatArray("c12", c12, 2);
  EXPECT_FLOAT_EQ(c12[1], 2.1f * f.Time());

  ID3DXEffect* shimmer = flame->distortionEffect();
  ASSERT_NE(shimmer, nullptr);
  const flame::DistortionValues d = flame::Distortion(flame->light(), flame->aspect());
  EXPECT_FLOAT_EQ(flame->aspect(), float(kH) / float(kW));
  shimmer->GetFloat("stenght", &value);
  EXPECT_FLOAT_EQ(value, d.strength);
  float offset[2], tiling[2];
  shimmer->GetFloatArray("Offset", offset, 2);
  shimmer->GetFloatArray("bump_scale", tiling, 2);
  EXPECT_FLOAT_EQ(offset[0], d.offset[0]);
  EXPECT_FLOAT_EQ(offset[1], -offset[0]);
  EXPECT_GT(offset[0], 0.0f);
  EXPECT_FLOAT_EQ(tiling[0], d.bumpScale[0]);
  EXPECT_FLOAT_EQ(tiling[1], d.bumpScale[1]);
}

TEST_F(FlameDevice, WithoutTheShimmerEffectTheDistortionIsOffAndTheFireStillBurns) {
  auto flame = Flame(1, u"missing.fxo");
  Start(*flame);
  EXPECT_EQ(flame->light().distortion_on.Get(), 0);
  EXPECT_FALSE(flame->NeedsOffscreenPass());
  const PixelImage a = Frame(*flame, 0.2f);
  EXPECT_EQ(Burning(a, 0, UINT(kH * 0.35f) - 1, 2), 0);
  EXPECT_GT(Burning(a, kH - 20, kH), int(kW) * 10);
}

TEST_F(FlameDevice, WithoutTheFireEffectOrItsImagesThePictureShowsAlone) {
  auto flame = Flame(0, u"shimmer.fxo", u"missing.fxo");
  Start(*flame);
  EXPECT_EQ(Burning(Frame(*flame, 0.2f), 0, kH, 2), 0);
  auto bare = Flame(0);
  bare->record().SetField("fire_shown", "1");
  static_cast<KL_FlameLightRecord&>(bare->record()).fire.noise_image.Assign({u"none.png", 0});
  Start(*bare);
  EXPECT_EQ(Burning(Frame(*bare, 0.2f), 0, kH, 2), 0);
}

TEST_F(FlameDevice, ItBurnsAndShimmersOnAfterADeviceReset) {
  auto flame = Flame(1);
  Start(*flame);
  Frame(*flame, 0.1f);
  ASSERT_NO_FATAL_FAILURE(ResetDevice(*flame));
  const PixelImage a = Frame(*flame, 0.3f);
  const PixelImage b = Frame(*flame, 0.9f);
  EXPECT_GT(Burning(a, kH - 20, kH), int(kW) * 10);
  EXPECT_GT(test::Differing(a, b, 4), 200);
}

}  // namespace
}  // namespace zv
