// The sequences in which the shader brushes set their values and draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/background_copy.h"
#include "effects/core/fire_fx.h"
#include "effects/core/light_fx.h"
#include "effects/core/light_fx_ii.h"
#include "effects/core/pattern_brush.h"
#include "effects/core/underwater_fx.h"
#include "effects/core/water_fx.h"
#include "effects/core/waves_fx.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// RenderFull on the recording target's 800 × 400 picture with scale 1.
const Calls kWholePicture = {"technique Main", "Scale = 2 1", "Mask = image 0", "Background = background",
                             "draw picture"};

// Takes the first list by value, so the tail goes onto a copy and kWholePicture can close one
// expected sequence after another. The vectors are compared element by element, so two calls in
// the wrong order fail a test even when their values are right.
Calls Then(Calls first, const Calls& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// Each recording gets a new target and so starts empty, while the brush keeps its state. A test
// can therefore change one field and record again to see just the effect of that change.
Calls Recorded(KL_FX_Constructor& fx) {
  RecordingDrawTarget target(fx);
  fx.Render(target);
  return target.calls;
}

// What was loaded for each declared image: `loaded` frames of a 100 x 50 image each (or,
// with none, nothing).
ResourceFacts Loaded(KL_FX_Constructor& fx, uint32_t loaded, std::vector<float> delays = {}) {
  ResourceList list;
  // The brush's own declaration decides how many entries there are and in which order, so
  // facts.images[i] belongs to the i-th declared image. Index 0 is the mask here, which is why a
  // pattern is recorded as "image 1".
  fx.DeclareResources(list);
  ResourceFacts facts;
  for (size_t i = 0; i < list.images().size(); ++i) facts.images.push_back(loaded ? ImageFacts{loaded, delays, 0.5f, 100, 50} : ImageFacts{});
  return facts;
}

// The names of the calls, without their values.
Calls Names(const Calls& calls) {
  Calls names;
  // A call without a value, such as "draw picture", has no " =". find then returns npos, and
  // substr(0, npos) keeps the whole string.
  for (const std::string& c : calls) names.push_back(c.substr(0, c.find(" =")));
  return names;
}

TEST(BrushRender, UnderwaterWobblesTheWholePicture) {
  KL_UnderwaterFX fx;
  // Effect time runs at 25 per second here, so 0.1 s gives 2.5, and "time" is 2.5 × 0.08 = 0.2.
  // The first frequency is the second times the picture's ratio, 9.901 × 800 / 400.
  fx.Advance(0.1f);  // effect time 2.5
  EXPECT_EQ(Recorded(fx), Then({"frequency = 19.8 9.901", "amplitude = 0.00625", "time = 0.2"}, kWholePicture));
  // The mode shows up in the technique. Index 3 is the first entry after the brush's own three
  // values.
  fx.background_mode.Set(1);
  EXPECT_EQ(Recorded(fx)[3], "technique MainFX");
}

// The mix colour is set before the brush finds that it has no pattern. It then stops, so the mask,
// the background and the draw are left out too.
TEST(BrushRender, PatternWithoutAPatternSetsItsMixColourOnly) {
  KL_PatternBrush brush;
  EXPECT_EQ(Recorded(brush), (Calls{"mix_color = 1 1 1 1"}));
}

TEST(BrushRender, PatternLaysItsTiles) {
  KL_PatternBrush brush;
  // Two frames of 0.25 s each. With the 100 x 50 image at scale 1, coord_transf holds 800 / 100 =
  // 8 and 400 / 50 = 8 tiles across the picture.
  brush.TakeResourceFacts(Loaded(brush, 2, {0.25f, 0.25f}));
  EXPECT_EQ(Recorded(brush), Then({"mix_color = 1 1 1 1", "Pattern = frame 0 of image 1", "scale = 2 1",
                                   "offset = 0 0", "coord_transf = 8 0 0 8"},
                                  kWholePicture));
  // At 0.2 s the delay of 0.25 s is not yet exceeded; at 0.4 s it is, and the frame changes.
  brush.Advance(0.2f);
  brush.Advance(0.4f);  // past the first frame's delay
  EXPECT_EQ(Recorded(brush)[1], "Pattern = frame 1 of image 1");
}

TEST(BrushRender, PatternOfAModuleTakesItsFramesFromTheModule) {
  KL_PatternBrush brush;
  // The origin follows from the link at the moment of declaring: a name ending in .DLL gives
  // module frames, while the .png assigned further down gives an image of the document. A new list
  // is used for the second declaration, so that index 1 is again the pattern.
  brush.pattern_image.Assign({u"tiles.DLL", 300});
  ResourceList list;
  brush.DeclareResources(list);
  ASSERT_EQ(list.images().size(), 2u);
  EXPECT_EQ(list.images()[1].parameter, "Pattern");
  EXPECT_EQ(list.images()[1].use, ImageUse::kAnimatedSet);
  EXPECT_EQ(list.images()[1].origin, ImageOrigin::kModuleFrames);
  brush.pattern_image.Assign({u"tiles.png", 3});
  ResourceList again;
  brush.DeclareResources(again);
  EXPECT_EQ(again.images()[1].origin, ImageOrigin::kDocument);
}

TEST(BrushRender, BackgroundCopyShiftsTheWholePicture) {
  KL_BackgroundCopy copy;
  // The shift is a fraction of the picture: 200 / 800 and 100 / 400 both give 0.25.
  copy.area.extra1.Set(200);
  copy.area.extra2.Set(100);
  EXPECT_EQ(Recorded(copy), Then({"offset = 0.25 0.25"}, kWholePicture));
}

TEST(BrushRender, WavesRunAcrossTheWholePicture) {
  KL_WavesFX waves;
  waves.Advance(0.1f);  // effect time 2.5
  EXPECT_EQ(Recorded(waves), Then({"direction = -1 0", "direction_n = 0 1", "frequency = 38.46", "amplitude = 0.0125",
                                   "time = 0.2"},
                                  kWholePicture));
  // The amplitude is scaled by the time line value. At 0 it is still handed over, as 0, rather
  // than left out, so the effect does not keep the earlier one.
  waves.timing.TimeLine()->value = 0;
  EXPECT_EQ(Recorded(waves)[3], "amplitude = 0");
}

TEST(BrushRender, WaterSetsItsSurfaceThenTheWholePicture) {
  KL_WaterFX water;
  water.TakeResourceFacts(Loaded(water, 1));
  const Calls calls = Recorded(water);
  // The whole order is checked by name, and a few values are then picked out by index. An added or
  // moved setter therefore shifts the indices below as well.
  EXPECT_EQ(Names(calls), (Calls{"BumpMap", "BampTrans", "P1", "P2", "Time", "Direction1", "Direction2", "Shadows",
                                 "Vhalf", "Color", "technique Main", "Scale", "Mask", "Background", "draw picture"}));
  EXPECT_EQ(calls[0], "BumpMap = image 1");
  EXPECT_EQ(calls[1], "BampTrans = 0.02 0 0 0.02");
  EXPECT_EQ(calls[2], "P1 = -0.998 -1 -0.998");
  EXPECT_EQ(calls[9], "Color = 1 1 1");
  // The picture's 2 to 1 is divided by the brush's scale: 2 / 0.6 = 3.333 and 1 / 0.6 = 1.667.
  EXPECT_EQ(calls[11], "Scale = 3.333 1.667");  // scale 0.6
}

// A missing noise or pattern image (or the water's bump map) draws nothing at all.
TEST(BrushRender, MissingImagesDrawNothing) {
  KL_FireFX fire;
  fire.TakeResourceFacts(Loaded(fire, 0));
  EXPECT_EQ(Recorded(fire), Calls{});
  // Everything is loaded again and just one image is emptied, which shows that a single missing
  // image is enough to stop the fire before its first setter.
  ResourceFacts patternOnly = Loaded(fire, 1);
  patternOnly.images[2].frames = 0;  // the noise
  fire.TakeResourceFacts(patternOnly);
  EXPECT_EQ(Recorded(fire), Calls{});
  KL_WaterFX water;
  water.TakeResourceFacts(Loaded(water, 0));
  EXPECT_EQ(Recorded(water), Calls{});
  KL_PatternBrush brush;
  brush.TakeResourceFacts(Loaded(brush, 0));
  // Unlike the fire and the water, the pattern brush sets its mix colour before it looks at its
  // images, so that one call remains.
  EXPECT_EQ(Recorded(brush), Calls{"mix_color = 1 1 1 1"});
}

TEST(BrushRender, LightMultipliesTheWholePicture) {
  KL_LightFX light;
  // At time 0 the pulse stands at 0.5; times the intensity of 0.4 this gives 0.2.
  EXPECT_EQ(Recorded(light), Then({"multiplier = 0.2"}, kWholePicture));
}

TEST(BrushRender, LightIIBlendsByItsTechniqueWithoutScale) {
  KL_LightFX_II light;
  // A new light has strength 0, so the intensity is raised to give the blend colour an alpha of 1.
  // The colour keeps red in its lowest byte, hence 1 0 0 for 0x000000FF.
  light.intensity.Set(100);
  light.color.Set(0x000000FF);
  light.blend_mode.Set(2);
  EXPECT_EQ(Recorded(light), (Calls{"BlendColor = 1 0 0 1", "Mask = image 0", "Background = background",
                                    "technique Blend_ColorDodge", "draw picture"}));
  light.blend_mode.Set(7);  // no such blend: the effect's technique stays
  EXPECT_EQ(Recorded(light),
            (Calls{"BlendColor = 1 0 0 1", "Mask = image 0", "Background = background", "draw picture"}));
}

// The noise first (the same values the flame light sets for its own quad), then the
// colours, the output scale, the mask and the scene, the strength, and "Main" on the grid
// whatever the background mode.
TEST(BrushRender, FireDrawsOnItsGrid) {
  KL_FireFX fire;
  fire.background_mode.Set(1);
  fire.TakeResourceFacts(Loaded(fire, 1));
  fire.Advance(0.1f);  // effect time 0.1
  // Half the time line gives a quarter of the full brightness, 0.3 × 0.5 × 0.5 = 0.075, and a
  // density of 0.5 − 1 = −0.5. The noise offsets come from the effect time instead: 0.1 × 1.3, 2.1
  // and 2.3.
  fire.timing.TimeLine()->value = 0.5f;
  RecordingDrawTarget target(fire);
  // The output scale differs per axis so that a swap would show. It reaches bg_scale_factor alone;
  // PictureSize stays at the unscaled 800 400.
  target.output_scale[0] = 1.5f;
  target.output_scale[1] = 2.0f;
  fire.Render(target);
  EXPECT_EQ(target.calls,
            (Calls{"WorldViewProj = world view projection of matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
                   "ViewProj = view projection", "Noise = image 2", "Pattern = image 1", "c11 = 0 0.13",
                   "c12 = 0 0.21", "c13 = 0 0.23", "ColorK1 = 1 0 0", "ColorK2 = 0 1 0", "bg_scale_factor = 1.5 2", "PictureSize = 800 400",
                   "Mask = image 0", "Background = background", "Brightness = 0.075", "Density = -0.5",
                   "technique Main", "draw grid"}));
  EXPECT_TRUE(fire.UsesBackground());
}

TEST(BrushRender, FireGridRunsOverThePattern) {
  KL_FireFX fire;
  // A stretch of 200 percent shows half of the pattern across the grid, so the right-hand corners
  // have u = 1 / 2 while v still runs to 1.
  fire.pattern_stretch.Set(200);
  float uv[4][2];
  ASSERT_TRUE(fire.GridTextureCorners(uv));
  EXPECT_FLOAT_EQ(uv[2][0], 0.5f);
  EXPECT_FLOAT_EQ(uv[3][1], 1.0f);
  EXPECT_EQ(fire.GridCells(), 8u);
  KL_LightFX_II light;
  EXPECT_EQ(light.GridCells(), 2u);
  // False means that the brush has no texture corners of its own; the contents of uv are not
  // looked at after that.
  EXPECT_FALSE(light.GridTextureCorners(uv));
}

}  // namespace
}  // namespace zv::test
