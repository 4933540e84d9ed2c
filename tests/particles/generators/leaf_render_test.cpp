// The sequences in which the generator leaves draw: techniques, values and textures set by
// name, their layers into the off-screen target or onto the scene, and what is left out
// without an effect or an image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leaf_test_support.h"
#include "particles/core/aurora.h"
#include "particles/core/falling_stars.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "particles/core/radial_rays.h"
#include "particles/core/smoke.h"
#include "particles/core/sprite_animations.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The tail shared by the falling stars, fireworks and lightning sequences: once the target has
// ended, the picture is drawn from the background, the target and its flipped copy. The sequences
// are compared as whole lists, so the order of these five entries counts as much as their text.
const Calls kCoresAndHalosMain = {"technique Main", "Texture1 = background", "Texture2 = target",
                                  "Texture3 = flipped target", "draw picture"};

// The first list is taken by value, so it can be extended and returned; the second is only read,
// which lets several tests append the same constant tail.
Calls Joined(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The sequence is checked three times on the same prepared layers, with four images, with two and
// without an effect. Each run gets its own recording target, so no calls carry over from one to
// the next.
TEST(LeafRender, FallingStarsDrawStarsAndTrailsThenHalosThenLayThemOverTheScene) {
  KL_FallingStars stars;
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  // No update runs here, so the quad counts are set by hand. Each layer gets a different count,
  // for example 3 + 2 = 5 for layer 3, so a recorded "0+5" cannot be mistaken for another layer's
  // draw.
  for (size_t layer = 0; layer < 4; ++layer) layers.SetQuadCount(layer, static_cast<uint32_t>(layer + 2));
  RecordingDrawTarget target(stars);
  target.textures = 4;
  stars.Render(target, layers);
  // Each layer draws with the image of its own number. Layers 0 and 1 come before the flip, and
  // after it layer 3 goes ahead of layer 2.
  EXPECT_EQ(target.calls, Joined({"technique BlendMask_Max", "begin target 00000000", "Texture1 = image 0",
                                  "draw layer 0 effect 0+2", "Texture1 = image 1", "draw layer 1 effect 0+3",
                                  "flip target 00000000", "Texture1 = image 3", "draw layer 3 effect 0+5",
                                  "Texture1 = image 2", "draw layer 2 effect 0+4", "end target"},
                                 kCoresAndHalosMain));
  // With two images the halo layers draw nothing; without an effect nothing at all.
  RecordingDrawTarget two(stars);
  // Images 2 and 3 are now absent, so their texture settings disappear along with their draws. The
  // flip and the closing picture still take place.
  two.textures = 2;
  stars.Render(two, layers);
  EXPECT_EQ(two.calls, Joined({"technique BlendMask_Max", "begin target 00000000", "Texture1 = image 0",
                               "draw layer 0 effect 0+2", "Texture1 = image 1", "draw layer 1 effect 0+3",
                               "flip target 00000000", "end target"},
                              kCoresAndHalosMain));
  RecordingDrawTarget plain(stars);
  plain.has_effect = false;
  stars.Render(plain, layers);
  EXPECT_TRUE(plain.calls.empty());
  // The closing picture reads the background as Texture1, so the generator has to report that it
  // needs one.
  EXPECT_TRUE(stars.NeedsBackground());
}

TEST(LeafRender, FireworksAndLightningDrawCoresAndHalosWithTheFirstImage) {
  KL_FireworkSimple fireworks;
  KL_LightningGN bolt;
  bolt.end.Set({0, 100, 0});
  // Both generators go through the base class pointer and must record the identical sequence, so
  // one expectation serves the two.
  for (KL_TexParticleGenerator* g : {static_cast<KL_TexParticleGenerator*>(&fireworks),
                                     static_cast<KL_TexParticleGenerator*>(&bolt)}) {
    MemoryQuadLayers layers;
    g->PrepareRuntime(&layers);
    // These counts are set after PrepareRuntime, and 6 and 4 differ so that the core draw and the
    // halo draw can be told apart.
    layers.SetQuadCount(0, 6);
    layers.SetQuadCount(1, 4);
    RecordingDrawTarget target(*g);
    target.textures = 1;
    g->Render(target, layers);
    // The image is set once, before the target begins, and serves both layers; the flip separates
    // the draw of layer 0 from that of layer 1.
    EXPECT_EQ(target.calls, Joined({"technique BlendMask_Max", "Texture1 = image 0", "begin target 00000000",
                                    "draw layer 0 effect 0+6", "flip target 00000000", "draw layer 1 effect 0+4",
                                    "end target"},
                                   kCoresAndHalosMain));
    // Without an image nothing is recorded at all, not even the closing picture, whereas the
    // falling stars still composite when only some of their images are absent.
    RecordingDrawTarget none(*g);
    none.textures = 0;
    g->Render(none, layers);
    EXPECT_TRUE(none.calls.empty());
  }
}

TEST(LeafRender, ThePlantBendsThroughItsEffectStraightOntoTheScene) {
  struct Case { int32_t mode; const char* colour; };
  // The time line stands at 0.25 in both cases. Time mode 1 passes that value on as the alpha,
  // while mode 0 leaves the plant opaque at 1.
  for (const Case& c : {Case{1, "color = 1 1 1 0.25"}, Case{0, "color = 1 1 1 1"}}) {
    KL_Plant plant;
    plant.speed.Set(50);
    plant.frequency.Set(14);
    plant.width_magnitude.Set(10);
    plant.bend_magnitude.Set(45);
    plant.timing.time_mode.Set(c.mode);
    TimeLineAt(plant, 0.25f);
    MemoryQuadLayers layers;
    plant.PrepareRuntime(&layers);
    plant.Update(0.0f, &layers);
    plant.Update(0.5f, &layers);
    RecordingDrawTarget target(plant);
    plant.Render(target, layers);
    // The settings reach the effect scaled down: a frequency of 14 arrives as 1.4, a width
    // magnitude of 10 as 0.02 and a bend magnitude of 45 as 0.09.
    EXPECT_EQ(target.calls, (Calls{"technique Main", "Texture = image 0", "Time = 0.2", "Frequency = 1.4",
                                   "WMagnitude = 0.02", "BMagnitude = 0.09", c.colour, "draw layer 0 effect 0+1"}))
        << c.mode;
    EXPECT_FALSE(target.declared.hasTarget());  // no off-screen target
  }
  KL_Plant bare;
  RecordingDrawTarget none(bare);
  none.textures = 0;
  MemoryQuadLayers layers;
  bare.PrepareRuntime(&layers);
  bare.Render(none, layers);
  EXPECT_TRUE(none.calls.empty());
}

TEST(LeafRender, TheFrameAnimationFadesWithItsTimeLine) {
  KL_StaticAnimation animation;
  animation.colour1.color.Set(0x00FF8040);
  animation.colour1.transparency.Set(50);  // alpha byte 127
  animation.frame_speed.Set(100);
  animation.TakeResourceFacts(ResourceFacts{{{.frames = 3, .delays = {0.1f, 0.1f, 0.1f}}}, true});
  TimeLineAt(animation, 0.5f);
  MemoryQuadLayers layers;
  animation.PrepareRuntime(&layers);
  animation.Update(0.15f, &layers);
  RecordingDrawTarget target(animation);
  animation.Render(target, layers);
  // The low byte of the colour is its red: 0x40 / 255 = 0.251, then 0x80 / 255 = 0.502 and 0xFF /
  // 255 = 1. The alpha is 127 / 255 = 0.498 times the time line's 0.5, which gives 0.249. At 0.15
  // the first delay of 0.1 has passed, hence frame 1.
  EXPECT_EQ(target.calls, (Calls{"Color = 0.251 0.502 1 0.249", "technique Blend_Normal",
                                 "Texture = frame 1 of image 0", "draw layer 0 effect 0+1"}));
  // Only the time line changes and no update follows, so the new alpha shows that Render takes the
  // fade from the time line as it draws.
  TimeLineAt(animation, 0.0f);
  RecordingDrawTarget faded(animation);
  animation.Render(faded, layers);
  EXPECT_EQ(faded.calls[0], "Color = 0.251 0.502 1 0");  // transparent whatever its colour's alpha
}

TEST(LeafRender, SpritesAndSmokeDrawTheirLayerOntoTheSceneWithAFrameOnStageZero) {
  KL_Smoke smoke;
  MemoryQuadLayers smoke_layers;
  smoke.PrepareRuntime(&smoke_layers);
  smoke.Update(0.0f, &smoke_layers);
  // The number of puffs is read back from the layer after the update, so the expectation does not
  // depend on how many the default settings produce.
  const uint32_t puffs = smoke_layers.QuadCount(0);
  // Smoke draws the same quads with or without an effect, and only the recorded path changes from
  // "effect" to "fixed". The falling stars draw nothing in that case.
  for (bool effect : {true, false}) {
    RecordingDrawTarget target(smoke);
    target.has_effect = effect;
    smoke.Render(target, smoke_layers);
    EXPECT_EQ(target.calls, (Calls{"stage 0 = image 0", std::string("draw layer 0 ") + (effect ? "effect" : "fixed") +
                                                             " 0+" + std::to_string(puffs)}));
  }

  KL_PathAnimtion walker;
  walker.path.AddPoint({0, 0, 0}, nullptr);
  walker.path.AddPoint({100, 0, 0}, nullptr);
  walker.frame_speed.Set(100);
  walker.TakeResourceFacts(ResourceFacts{{{.frames = 4, .delays = {0.1f, 0.1f, 0.1f, 0.1f}, .width = 8, .height = 8}}, true});
  MemoryQuadLayers layers;
  walker.PrepareRuntime(&layers);
  walker.Update(0.15f, &layers);
  // The two updates lie 0.15 apart, longer than one frame's delay of 0.1, and the walker is
  // expected on frame 2 after them.
  walker.Update(0.30f, &layers);
  RecordingDrawTarget target(walker);
  walker.Render(target, layers);
  EXPECT_EQ(target.calls, (Calls{"stage 0 = frame 2 of image 0", "draw layer 0 effect 0+1"}));
  EXPECT_FALSE(target.declared.hasTarget());
  RecordingDrawTarget none(walker);
  none.textures = 0;
  walker.Render(none, layers);
  EXPECT_TRUE(none.calls.empty());
}

TEST(LeafRender, TheAnimatedFontDrawsEachPlacedGlyphWithItsOwnFrame) {
  KL_AnimatedFont font;
  font.scale.Set(100);
  font.images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"a.png", 1})));
  for (int i = 0; i < 3; ++i)
    font.glyph_images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"g.dll", 10 + i})));
  font.emitters.Append({0, 0, 0});
  font.emitters.Append({40, 0, 0});  // two emitters for three glyphs: the third has no place
  // The target is made before the resource facts are given, because it is also used to look at the
  // images the font declares.
  RecordingDrawTarget target(font);
  ASSERT_EQ(target.declared.images().size(), 4u);  // the textured level's image, then the glyphs
  EXPECT_EQ(target.declared.images()[1].origin, ImageOrigin::kModuleFrames);
  ResourceFacts facts;
  // The facts follow the order of the declared images: entry 0 is the textured level's, entries 1
  // to 3 are the glyphs'. Only the first glyph has two frames, so it alone can move on.
  facts.images = {{.frames = 1}, {.frames = 2, .delays = {0.1f, 0.1f}, .width = 30, .height = 40},
                  {.frames = 1, .width = 30, .height = 40}, {.frames = 1, .width = 30, .height = 40}};
  font.TakeResourceFacts(facts);
  font.animation_speed.Set(100);
  MemoryQuadLayers layers;
  font.PrepareRuntime(&layers);
  font.Update(0.15f, &layers);
  font.Render(target, layers);
  // Glyph k takes image k + 1 and quad k of the one layer. The first glyph has reached frame 1 at
  // 0.15, and the second, with a single frame, stays on frame 0.
  EXPECT_EQ(target.calls, (Calls{"stage 0 = frame 1 of image 1", "draw layer 0 effect 0+1",
                                 "stage 0 = frame 0 of image 2", "draw layer 0 effect 1+1"}));
}

TEST(LeafRender, RaysUseTheImageTheirIndexNamesOrNone) {
  struct Case { int32_t index; bool drawn; };
  // With two images the valid indices are 0 and 1, so 2 is the first one past the end and -1 lies
  // below the range. Both must draw nothing rather than fall back to another image.
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{-1, false}}) {
    KL_RadialRays rays;
    rays.ray_count.Set(3);
    rays.texture_index.Set(c.index);
    MemoryQuadLayers layers;
    // PrepareRuntime alone fills the layer; the three rays are drawn without any update.
    rays.PrepareRuntime(&layers);
    RecordingDrawTarget target(rays);
    target.textures = 2;
    rays.Render(target, layers);
    if (!c.drawn) {
      EXPECT_TRUE(target.calls.empty()) << c.index;
      continue;
    }
    // Over the scene (blend mode 0): straight onto it.
    EXPECT_EQ(target.calls, (Calls{"technique BlendMask", "Texture1 = image 1", "draw layer 0 effect 0+3"}));
  }
}

TEST(LeafRender, TheAuroraJoinsItsLayerAndComposites) {
  KL_Aurora aurora;
  // With this blend mode the aurora draws into the off-screen target and is then composited, so
  // its sequence has two techniques, one for joining the layer and one for blending with the
  // background.
  aurora.blend_mode.Set(1);
  aurora.AddPoint({1, 2, 0});
  MemoryQuadLayers layers;
  aurora.PrepareRuntime(&layers);
  aurora.Update(0.1f, &layers);
  RecordingDrawTarget target(aurora);
  aurora.Render(target, layers);
  // The target begins from 00FFFFFF here, not from 00000000 as for the stars and bolts, and it is
  // never flipped. The single point added above gives the single quad.
  EXPECT_EQ(target.calls, (Calls{"technique JoinMask", "begin target 00FFFFFF", "Texture1 = image 0",
                                 "draw layer 0 effect 0+1", "end target", "technique Blend_ScreenTex",
                                 "Texture1 = background", "Texture2 = target", "draw picture"}));
  EXPECT_TRUE(aurora.NeedsBackground());
  RecordingDrawTarget none(aurora);
  none.textures = 0;
  aurora.Render(none, layers);
  EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace zv::test
