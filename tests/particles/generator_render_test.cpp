// The sequences in which the generators draw their layers and composite them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particles/core/air_brush.h"
#include "particles/core/falling_stars.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

KL_TwinklingStars Stars(size_t points) {
  KL_TwinklingStars stars;
  stars.brush_size.Set(8);
  for (size_t i = 0; i < points; ++i) stars.AddPoint({float(i), 0, 0});
  return stars;
}

// Over the scene (mode 0) the particles go straight onto it with the target's own blend;
// the other modes draw them into the target and composite it; an unknown mode draws nothing.
TEST(GeneratorRender, SingleLayerThroughTheTargetThenCompositedByBlendMode) {
  struct Case { int32_t mode; Calls composite; };
  const Case table[] = {
      {1, {"technique Blend_ScreenTex", "Texture1 = background", "Texture2 = target", "draw picture"}},
      {2, {"technique Blend_ColorDodgeTex", "Texture1 = background", "Texture2 = target", "draw picture"}},
      {3, {"technique Blend_SumTex", "Texture1 = target", "draw picture"}},
  };
  for (const auto& c : table) {
    KL_TwinklingStars stars = Stars(3);
    stars.blend_mode.Set(c.mode);
    MemoryQuadLayers layers;
    stars.PrepareRuntime(&layers);
    stars.Update(0.1f, &layers);
    RecordingDrawTarget target(stars);
    stars.Render(target, layers);
    Calls expected = {"technique BlendMask", "begin target 00000000", "Texture1 = image 0",
                      "draw layer 0 effect 0+3", "end target"};
    expected.insert(expected.end(), c.composite.begin(), c.composite.end());
    EXPECT_EQ(target.calls, expected) << c.mode;
  }
  for (int32_t mode : {0, 7}) {
    KL_TwinklingStars stars = Stars(3);
    stars.blend_mode.Set(mode);
    MemoryQuadLayers layers;
    stars.PrepareRuntime(&layers);
    stars.Update(0.1f, &layers);
    RecordingDrawTarget target(stars);
    stars.Render(target, layers);
    const Calls straight = {"technique BlendMask", "Texture1 = image 0", "draw layer 0 effect 0+3"};
    EXPECT_EQ(target.calls, mode == 0 ? straight : Calls{}) << mode;
  }
}

// Over the scene (blend mode 0) a generator draws straight onto it and holds no off-screen
// target, unless it keeps its cores and halos in one; the other modes composite through it.
TEST(GeneratorRender, AnOffScreenTargetIsHeldOnlyByGeneratorsThatDrawThroughIt) {
  KL_TwinklingStars stars;
  KL_FallingStars falling;
  KL_FireworkSimple fireworks;
  KL_LightningGN lightning;
  struct Case {
    KL_TexParticleGenerator* generator;
    int32_t mode;
    bool target;
  };
  const Case cases[] = {{&stars, 0, false},    {&stars, 1, true},     {&stars, 2, true},
                        {&stars, 3, true},     {&falling, 0, true},   {&fireworks, 0, true},
                        {&lightning, 0, true}, {&lightning, 3, true}};
  for (const Case& c : cases) {
    c.generator->blend_mode.Assign(c.mode);
    ResourceList declared;
    c.generator->DeclareResources(declared);
    EXPECT_EQ(declared.hasTarget(), c.target) << std::string(c.generator->Tag().begin(), c.generator->Tag().end()) << " in blend mode " << c.mode;
    EXPECT_NE(declared.effect(), nullptr);
  }
}

TEST(GeneratorRender, WithoutAnEffectTheSingleLayerDrawsFixedFunction) {
  KL_TwinklingStars stars = Stars(4);
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  stars.Update(0.1f, &layers);
  RecordingDrawTarget target(stars);
  target.has_effect = false;
  stars.Render(target, layers);
  EXPECT_EQ(target.calls, (Calls{"stage 0 = image 0", "draw layer 0 fixed 0+4"}));
}

TEST(GeneratorRender, WithoutImagesNothingIsDrawn) {
  KL_TwinklingStars stars = Stars(4);
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  RecordingDrawTarget target(stars);
  target.textures = 0;
  stars.Render(target, layers);
  EXPECT_TRUE(target.calls.empty());
}

TEST(GeneratorRender, BlingJoinsBothLayersThenComposites) {
  KL_Bling bling;
  bling.rise_time.Set(50);
  bling.fall_time.Set(50);
  bling.flash_speed.Set(50);
  bling.AddPoint({1, 1, 0});
  bling.AddPoint({2, 2, 0});
  MemoryQuadLayers layers;
  bling.PrepareRuntime(&layers);
  bling.Update(0.1f, &layers);
  RecordingDrawTarget target(bling);
  bling.Render(target, layers);  // over the scene: straight onto it
  EXPECT_EQ(target.calls, (Calls{"technique JoinMask", "Texture1 = image 0", "draw layer 0 effect 0+2",
                                 "Texture1 = image 1", "draw layer 1 effect 0+2"}));
  target.calls.clear();
  bling.blend_mode.Set(3);  // added: through the target
  bling.Render(target, layers);
  EXPECT_EQ(target.calls, (Calls{"technique JoinMask", "begin target 00FFFFFF", "Texture1 = image 0",
                                 "draw layer 0 effect 0+2", "Texture1 = image 1", "draw layer 1 effect 0+2",
                                 "end target", "technique Blend_SumTex", "Texture1 = target", "draw picture"}));
  target.calls.clear();
  target.textures = 1;  // a bling with one image draws nothing
  bling.Render(target, layers);
  EXPECT_TRUE(target.calls.empty());
  target.textures = 2;
  target.has_effect = false;  // nor without its effect
  bling.Render(target, layers);
  EXPECT_TRUE(target.calls.empty());
}

TEST(GeneratorRender, CustomAirBrushDrawsItsCurrentSpriteFrame) {
  KL_CustomAirBrush custom;
  custom.animation_speed.Set(100);
  custom.AddPoint({0, 0, 0});
  MemoryQuadLayers layers;
  RecordingDrawTarget target(custom);
  custom.Render(target, layers);  // not prepared: no frames yet
  EXPECT_TRUE(target.calls.empty());
  custom.PrepareSprite(&layers, {0.05f, 0.05f}, 1.0f);
  custom.Update(0.1f, &layers);
  custom.Render(target, layers);
  ASSERT_GE(target.calls.size(), 2u);  // over the scene: the technique, then the sprite
  EXPECT_EQ(target.calls[1], "Texture1 = frame 1 of image 0");
}

TEST(GeneratorRender, TheCustomAirBrushTakesItsFramesFromWhatWasLoaded) {
  KL_CustomAirBrush custom;
  custom.images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"layer.png", 1})));
  custom.AddPoint({0, 0, 0});
  ResourceList declared;
  custom.DeclareResources(declared);
  ASSERT_EQ(declared.images().size(), 2u);  // the layer image, then the sprite's frames
  EXPECT_EQ(declared.images()[1].link, &custom.sprite_image);
  EXPECT_EQ(declared.images()[1].use, ImageUse::kAnimatedSet);
  ResourceFacts facts;
  facts.images.resize(2);
  facts.images[1].frames = 3;
  facts.images[1].delays = {0.1f, 0.2f, 0.3f};
  facts.images[1].aspect = 2.0f;
  custom.TakeResourceFacts(facts);
  MemoryQuadLayers layers;
  custom.PrepareRuntime(&layers);
  EXPECT_FLOAT_EQ(custom.aspect, 2.0f);
  RecordingDrawTarget target(custom);
  custom.Render(target, layers);
  ASSERT_GE(target.calls.size(), 2u);  // over the scene: the technique, then the sprite
  EXPECT_EQ(target.calls[1], "Texture1 = frame 0 of image 1");

  // A still sprite is one frame that never switches; no frames at all draw nothing.
  facts.images[1].delays.clear();
  custom.TakeResourceFacts(facts);
  custom.PrepareRuntime(&layers);
  custom.Update(5.0f, &layers);
  EXPECT_EQ(custom.CurrentFrame(), 0u);
  facts.images[1].frames = 0;
  custom.TakeResourceFacts(facts);
  custom.PrepareRuntime(&layers);
  target.calls.clear();
  custom.Render(target, layers);
  EXPECT_TRUE(target.calls.empty());
}

}  // namespace
}  // namespace zv::test
