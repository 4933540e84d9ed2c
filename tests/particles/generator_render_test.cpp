// The sequences in which the generators draw their layers and composite them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particles/core/air_brush.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

class RecordingGeneratorTarget final : public GeneratorDrawTarget {
 public:
  bool HasEffect() const override { return has_effect; }
  size_t TextureCount() const override { return textures; }
  void SetTechnique(const char* name) override { calls.push_back(std::string("technique ") + name); }
  void SetTexture(const char* name, GeneratorTexture t) override { calls.push_back(std::string(name) + " = " + Name(t)); }
  void BeginTarget(uint32_t argb) override {
    char text[32];
    std::snprintf(text, sizeof text, "begin target %08X", argb);
    calls.push_back(text);
  }
  void EndTarget() override { calls.push_back("end target"); }
  void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) override {
    char text[64];
    std::snprintf(text, sizeof text, "draw layer %zu %s %u+%u", layer, withEffect ? "effect" : "fixed",
                  static_cast<unsigned>(first), static_cast<unsigned>(count));
    calls.push_back(text);
  }
  void SetStageTexture(GeneratorTexture t) override { calls.push_back("stage 0 = " + Name(t)); }
  void DrawPictureQuad() override { calls.push_back("draw picture"); }

  static std::string Name(GeneratorTexture t) {
    static const char* const kKinds[] = {"image ", "sprite frame ", "target", "background"};
    char text[48];
    if (t.kind == GeneratorTexture::Layer || t.kind == GeneratorTexture::SpriteFrame)
      std::snprintf(text, sizeof text, "%s%zu", kKinds[t.kind], t.index);
    else
      std::snprintf(text, sizeof text, "%s", kKinds[t.kind]);
    return text;
  }

  bool has_effect = true;
  size_t textures = 2;
  Calls calls;
};

KL_TwinklingStars Stars(size_t points) {
  KL_TwinklingStars stars;
  stars.brush_size.Set(8);
  for (size_t i = 0; i < points; ++i) stars.AddPoint({float(i), 0, 0});
  return stars;
}

TEST(GeneratorRender, SingleLayerThroughTheTargetThenCompositedByBlendMode) {
  struct Case { int32_t mode; Calls composite; };
  const Case table[] = {
      {0, {"technique CommonTex", "Texture1 = target", "draw picture"}},
      {1, {"technique Blend_ScreenTex", "Texture1 = background", "Texture2 = target", "draw picture"}},
      {2, {"technique Blend_ColorDodgeTex", "Texture1 = background", "Texture2 = target", "draw picture"}},
      {3, {"technique Blend_SumTex", "Texture1 = target", "draw picture"}},
      {7, {"draw picture"}},  // the last technique set stays
  };
  for (const auto& c : table) {
    KL_TwinklingStars stars = Stars(3);
    stars.blend_mode.Set(c.mode);
    MemoryQuadLayers layers;
    stars.PrepareRuntime(&layers);
    stars.Update(0.1f, &layers);
    RecordingGeneratorTarget target;
    stars.Render(target, layers);
    Calls expected = {"technique BlendMask", "begin target 00000000", "Texture1 = image 0",
                      "draw layer 0 effect 0+3", "end target"};
    expected.insert(expected.end(), c.composite.begin(), c.composite.end());
    EXPECT_EQ(target.calls, expected) << c.mode;
  }
}

TEST(GeneratorRender, WithoutAnEffectTheSingleLayerDrawsFixedFunction) {
  KL_TwinklingStars stars = Stars(4);
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  stars.Update(0.1f, &layers);
  RecordingGeneratorTarget target;
  target.has_effect = false;
  stars.Render(target, layers);
  EXPECT_EQ(target.calls, (Calls{"stage 0 = image 0", "draw layer 0 fixed 0+4"}));
}

TEST(GeneratorRender, WithoutImagesNothingIsDrawn) {
  KL_TwinklingStars stars = Stars(4);
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  RecordingGeneratorTarget target;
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
  RecordingGeneratorTarget target;
  bling.Render(target, layers);
  EXPECT_EQ(target.calls, (Calls{"technique JoinMask", "begin target 00FFFFFF", "Texture1 = image 0",
                                 "draw layer 0 effect 0+2", "Texture1 = image 1", "draw layer 1 effect 0+2",
                                 "end target", "technique CommonTex", "Texture1 = target", "draw picture"}));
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
  RecordingGeneratorTarget target;
  custom.Render(target, layers);  // not prepared: no frames yet
  EXPECT_TRUE(target.calls.empty());
  custom.PrepareSprite(&layers, {0.05f, 0.05f}, 1.0f);
  custom.Update(0.1f, &layers);
  custom.Render(target, layers);
  ASSERT_GE(target.calls.size(), 3u);
  EXPECT_EQ(target.calls[2], "Texture1 = sprite frame 1");
}

}  // namespace
}  // namespace zv::test
