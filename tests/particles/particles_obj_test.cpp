// The generator run-time object on a device under Wine: twinkling stars made by the
// description's factory, their sprite and effect taken from a resource manager read from
// an embedded record (as the demo document holds them), drawn through the real picture
// renderer and read back.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "document/crt_random.h"
#include "particles/core/air_brush.h"
#include "particles/particle_runtime.h"
#include "particles/particles_obj.h"
#include "runtime/show_core/doc_res_record.h"
#include "compiled_effects.h"
#include "support/d3d_test_device.h"
#include "support/object_device_test.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 64;
constexpr int64_t kEffectStamp = 41, kSpriteStamp = 42;

class ParticlesObjTest : public test::ObjectDeviceTest {
 protected:
  void SetUp() override {
    DocResRecord record;
    record.images.push_back(test::StoredEntry(u"sprite.bmp", kSpriteStamp, test::SolidBmp(0xFFFFFF)));
    const std::vector<uint8_t> effect = test::CompiledEffectBytes("generator");
    ASSERT_FALSE(effect.empty());
    record.storedFiles.push_back(test::StoredEntry(u"generator.fxo", kEffectStamp, effect));
    // A black picture: every star is a white square of its quad's size.
    SetUpScene(kSize, &record, 0xFF000000u);
    if (HasFatalFailure()) return;
    InstallParticleRuntime();
  }

  // Nine stars on a grid 20 pixels apart, quads of 4 pixels at size 1.
  template <class Generator>
  void Describe(Generator& g, bool withEffect) {
    g.brush_size.Set(4);
    for (int i = 0; i < 9; ++i) {
      g.AddPoint({8.0f + 20.0f * float(i % 3), 8.0f + 20.0f * float(i / 3), 0.5f});
      g.points.back().channels[kChAngle] = 0;
    }
    g.images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"sprite.bmp", kSpriteStamp})));
    g.effect_file.Assign(withEffect ? FileLinkData{u"generator.fxo", kEffectStamp}
                                    : FileLinkData{u"missing.fxo", 7});
  }

  // The nine stars as a bling with its two images, flashing up in 0.5 s and down in 0.5 s.
  void DescribeBling(KL_Bling& bling, bool withEffect) {
    Describe(bling, withEffect);
    bling.images.push_back(std::make_unique<KL_ImageFileLink>(*bling.images.front()));
    bling.rise_time.Set(50);
    bling.fall_time.Set(50);
    bling.flash_speed.Set(50);
  }

  KL_ParticlesObj* Make(KL_ParticleGenerator& description) { return MakeObject<KL_ParticlesObj>(description); }

  // Lit pixels within 5 pixels of each of the nine points; fails on light elsewhere.
  std::vector<int> LitPerStar(const PixelImage& image) {
    std::vector<int> lit(9, 0);
    for (UINT y = 0; y < kSize; ++y) {
      for (UINT x = 0; x < kSize; ++x) {
        if (image.Rgb(x, y) == 0) continue;
        const int col = (int(x) + 2) / 20, row = (int(y) + 2) / 20;
        const int dx = int(x) - (8 + 20 * col), dy = int(y) - (8 + 20 * row);
        EXPECT_TRUE(col < 3 && row < 3 && std::abs(dx) <= 4 && std::abs(dy) <= 4) << "light at " << x << "," << y;
        if (col < 3 && row < 3) ++lit[size_t(row * 3 + col)];
      }
    }
    return lit;
  }

};

TEST_F(ParticlesObjTest, StarsBrightenAndDimTheirPointsOverTime) {
  CrtSrand(3);
  KL_TwinklingStars stars;
  Describe(stars, true);
  KL_ParticlesObj* object = Make(stars);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->resources().effect, nullptr);
  std::vector<std::vector<int>> frames;
  float t = 0;
  for (int frame = 0; frame < 60; ++frame) frames.push_back(LitPerStar(Frame(*object, t += 0.1f)));
  int grew = 0, shrank = 0;
  for (size_t star = 0; star < 9; ++star) {
    for (size_t f = 1; f < frames.size(); ++f) {
      EXPECT_GE(frames[f][star], 9) << "star " << star << " went dark in frame " << f;
      grew += frames[f][star] > frames[f - 1][star];
      shrank += frames[f][star] < frames[f - 1][star];
    }
  }
  // Flashes (up to 1.5 times the size) come and go.
  EXPECT_GT(grew, 3);
  EXPECT_GT(shrank, 3);
}

TEST_F(ParticlesObjTest, EffectHoldsTheCompositeOfTheBlendModeAndTheTargetAfterRender) {
  struct Case { int32_t mode; const char* technique; } cases[] = {
      {3, "Blend_SumTex"}, {1, "Blend_ScreenTex"}, {2, "Blend_ColorDodgeTex"}};
  for (const Case& c : cases) {
    KL_TwinklingStars stars;
    Describe(stars, true);
    stars.blend_mode.Set(c.mode);
    KL_ParticlesObj* object = Make(stars);
    ASSERT_NE(object, nullptr);
    const LoadedResources& res = object->resources();
    ASSERT_NE(res.effect, nullptr);
    ASSERT_NE(res.target, nullptr);
    // The off-screen target is as large as the back buffer.
    EXPECT_EQ(res.target->width(), kSize);
    EXPECT_EQ(res.target->height(), kSize);
    Frame(*object, 0.1f);
    EXPECT_EQ(res.effect->GetCurrentTechnique(), res.effect->GetTechniqueByName(c.technique)) << c.mode;
    const bool readsScene = c.mode == 1 || c.mode == 2;
    ComPtr<IDirect3DBaseTexture9> t1, t2;
    res.effect->GetTexture("Texture1", &t1);
    res.effect->GetTexture("Texture2", &t2);
    IDirect3DBaseTexture9* target = res.target->current();
    EXPECT_EQ(readsScene ? t2.Get() : t1.Get(), target) << c.mode;
    if (readsScene) {
      EXPECT_EQ(t1.Get(), light_.GetBackgroundTexture()) << c.mode;
    }
    EXPECT_EQ(object->NeedsBackground(), readsScene) << c.mode;
    object->SetActive(false);
    EXPECT_FALSE(object->NeedsBackground());
  }
  // Over the scene the stars go straight onto it, with the target's own blend.
  KL_TwinklingStars stars;
  Describe(stars, true);
  KL_ParticlesObj* object = Make(stars);
  ASSERT_NE(object, nullptr);
  const std::vector<int> lit = LitPerStar(Frame(*object, 0.1f));
  EXPECT_GE(std::accumulate(lit.begin(), lit.end(), 0), 81);
  EXPECT_EQ(object->resources().effect->GetCurrentTechnique(), object->resources().effect->GetTechniqueByName("BlendMask"));
}

TEST_F(ParticlesObjTest, WithoutItsEffectStarsDrawFixedFunctionAndBlingDrawsNothing) {
  KL_TwinklingStars stars;
  Describe(stars, false);
  KL_ParticlesObj* object = Make(stars);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->resources().effect, nullptr);
  const std::vector<int> lit = LitPerStar(Frame(*object, 0.1f));
  for (int n : lit) EXPECT_GE(n, 9);

  KL_Bling bling;
  DescribeBling(bling, false);
  KL_ParticlesObj* flashing = Make(bling);
  ASSERT_NE(flashing, nullptr);
  for (float t = 0.1f; t < 1.0f; t += 0.1f) {
    const PixelImage image = Frame(*flashing, t);
    EXPECT_EQ(std::count_if(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; }),
              0);
  }
}

TEST_F(ParticlesObjTest, BlingAndACustomAirBrushWithAStillSpriteDrawTheirPoints) {
  KL_Bling bling;
  DescribeBling(bling, true);
  bling.minimum_size.Set(100);  // always full size: every point shows in every frame
  KL_CustomAirBrush custom;
  Describe(custom, true);
  custom.sprite_image.Assign(FileLinkData{u"sprite.bmp", kSpriteStamp});
  // Added (not over the scene, which draws straight onto it), both go through the target:
  // bling joins its layers in a target cleared to transparent white, the custom air brush
  // draws one layer into a target cleared to transparent black: the composite is told which.
  bling.blend_mode.Set(3);
  custom.blend_mode.Set(3);
  struct Case { KL_ParticleGenerator* description; std::vector<float> clear; } cases[] = {
      {&bling, {1, 1, 1, 0}}, {&custom, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    KL_ParticlesObj* object = Make(*c.description);
    ASSERT_NE(object, nullptr);
    for (float t : {0.1f, 0.2f}) {
      const std::vector<int> lit = LitPerStar(Frame(*object, t));
      for (size_t star = 0; star < lit.size(); ++star) EXPECT_GE(lit[star], 9) << "star " << star << " at " << t;
    }
    std::vector<float> clear(4, -1.0f);
    ASSERT_EQ(object->resources().effect->GetFloatArray("TargetClear", clear.data(), 4), D3D_OK);
    EXPECT_EQ(clear, c.clear);
  }
}

TEST_F(ParticlesObjTest, ALostTargetDrawsNothingAndTheRestoredOneDrawsAgain) {
  KL_TwinklingStars stars;
  Describe(stars, true);
  stars.blend_mode.Set(3);  // added through the target
  KL_ParticlesObj* object = Make(stars);
  ASSERT_NE(object, nullptr);
  auto total = [](const std::vector<int>& lit) { return std::accumulate(lit.begin(), lit.end(), 0); };
  EXPECT_GE(total(LitPerStar(Frame(*object, 0.1f))), 81);
  ASSERT_NO_FATAL_FAILURE(ResetDeviceBeforeResources());
  // Between the release and the restore passes the target is gone.
  ASSERT_EQ(object->resources().target->current(), nullptr);
  EXPECT_EQ(total(LitPerStar(Frame(*object, 0.2f))), 0);
  RestoreResources();
  EXPECT_GE(total(LitPerStar(Frame(*object, 0.3f))), 81);
}

TEST_F(ParticlesObjTest, CoveredRectanglesAreTheQuadsBounds) {
  KL_TwinklingStars stars;
  Describe(stars, true);
  stars.points.resize(2);
  stars.points[1].channels[kChSize] = 2.0f;
  KL_ParticlesObj* object = Make(stars);
  ASSERT_NE(object, nullptr);
  object->FrameMove(0.1f);
  std::vector<CoveredRect> rects;
  object->AddCoveredRect(&rects);
  ASSERT_EQ(rects.size(), 2u);
  // Each quad is the brush size times the point's size now (the twinkle has run once),
  // centred on the point.
  const auto& points = dynamic_cast<const KL_TwinklingStars&>(object->generator()).points;
  for (size_t i = 0; i < 2; ++i) {
    const float half = 2.0f * points[i].channels[kChSize];
    const Vec3 at = points[i].position;
    EXPECT_FLOAT_EQ(rects[i].left, at.x - half) << i;
    EXPECT_FLOAT_EQ(rects[i].top, at.y - half) << i;
    EXPECT_FLOAT_EQ(rects[i].width, 2 * half) << i;
    EXPECT_FLOAT_EQ(rects[i].height, 2 * half) << i;
  }
  EXPECT_GT(rects[1].width, rects[0].width);
}

}  // namespace
}  // namespace zv
