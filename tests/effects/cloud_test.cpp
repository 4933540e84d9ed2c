// The cloud effect: its record with the perspective block inside it, where the mask lies
// under the covered area, the drift and what it sets on its effect before drawing.
#include <gtest/gtest.h>

#include "effect_levels.h"
#include "effect_test_helpers.h"
#include "effects/core/cloud.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// Builds the bytes by hand in the order of the record. The version goes into the level header
// alone and the fields stay the same. Nearly all values differ, so that two fields read in the
// wrong order show up in the checks.
std::vector<uint8_t> CloudRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_CloudFX", version);
  w.WriteInt(0x00FFFFFF);
  w.WriteInt(0x00806040);
  w.WriteWString(u"clouds.png");
  w.WriteInt64(7);
  w.WriteWString(u"spare.png");
  w.WriteInt64(8);
  for (uint32_t v : {25u, 40u}) w.WriteUInt(v);             // threshold, density
  for (uint32_t v : {50u, 2u, 30u}) w.WriteUInt(v);         // horizon, height, texture offset
  w.WriteParamValue(1);                                     // flip
  for (uint32_t v : {5u, 6u}) w.WriteUInt(v);               // the spares
  DirectionLevel(w);
  return w.Take();
}

TEST(CloudRecords, RecordIsWrittenBackAtAnyVersionWithItsPerspective) {
  EXPECT_EQ(Rewritten<KL_CloudFX>(CloudRecord(1)), CloudRecord(1));
  // A record marked version 2 is read in the same way but written back as version 1, since the
  // writer puts down its own version and not the one it read.
  EXPECT_EQ(Rewritten<KL_CloudFX>(CloudRecord(2)), CloudRecord(1));
  auto fx = ReadTaggedAs<KL_CloudFX>(CloudRecord(1));
  ASSERT_TRUE(fx);
  // The checks below look at the clone, so one set of them covers the reading and the copying. A
  // field left out of either shows up here.
  auto clone = CloneOf(*fx);
  EXPECT_EQ(clone->second_color.Get(), 0x00806040u);
  EXPECT_EQ(clone->cloud_image.Data(), (FileLinkData{u"clouds.png", 7}));
  EXPECT_EQ(clone->second_image.Data(), (FileLinkData{u"spare.png", 8}));
  EXPECT_FLOAT_EQ(clone->threshold.Result(), 1.5f);
  // Stored numbers are turned into effect values by a divisor for each field: the density of 40
  // gives 40 / 50 = 0.8, and the height of 2 gives 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(clone->density.Result(), 0.8f);
  EXPECT_FLOAT_EQ(clone->direction_params.horizon.Result(), 2.0f);
  EXPECT_FLOAT_EQ(clone->direction_params.height.Result(), 0.5f);
  EXPECT_FLOAT_EQ(clone->direction_params.texture_offset.Result(), 0.3f);
  EXPECT_EQ(clone->direction_params.flip.Get(), 1);
  EXPECT_EQ(clone->direction_params.spare2.Get(), 6u);
  ResourceList declared;
  clone->DeclareResources(declared);
  ASSERT_EQ(declared.images().size(), 2u);  // "Mask", then the clouds as "Background"
  EXPECT_EQ(declared.images()[1].parameter, "Background");
  // The link must point into the clone itself. Were it still that of the object it was copied
  // from, loading would go by the wrong record and the pointer could outlive its owner. The second
  // image is kept in the record but not declared.
  EXPECT_EQ(declared.images()[1].link, &clone->cloud_image);
}

TEST(CloudRecords, DefaultsDriftSlowlyWithAFinerPattern) {
  KL_CloudFX fx;
  EXPECT_FLOAT_EQ(fx.speed.Factor(), 0.001f);
  EXPECT_FLOAT_EQ(fx.scale.Result(), 0.4f);
  EXPECT_FLOAT_EQ(fx.amount.Scale(), 1.0f);
  EXPECT_EQ(fx.first_color.Get(), 0u);
  EXPECT_FLOAT_EQ(fx.threshold.Result(), 1.0f);
  float uv[4][2];
  // The cloud lays its texture once over the grid, from (0, 0) at the left-top to (1, 1) at the
  // right-bottom.
  ASSERT_TRUE(fx.GridTextureCorners(uv));
  EXPECT_EQ(uv[1][1], 1.0f);  // left-bottom
  EXPECT_EQ(uv[2][0], 1.0f);  // right-top
  EXPECT_EQ(uv[0][0] + uv[0][1], 0.0f);
  EXPECT_EQ(fx.effect_link.Data(), (FileLinkData{}));
}

TEST(Cloud, PerspectiveOfTheDefaultsAndOfAFlip) {
  KL_CloudFX fx;
  RecordingDrawTarget target(fx);
  // Called directly, without Render, so that the perspective's four values are recorded on their
  // own. The defaults leave the picture flat, with no shift or turn.
  fx.direction_params.SetParams(target);
  EXPECT_EQ(target.calls, (Calls{"PX_Transform = 0", "PY_TransformH = 1", "PY_TransformZ = 0",
                                 "tex_shift = 1 1 0 0"}));
  fx.direction_params.flip.Set(1);
  fx.direction_params.horizon.Set(50);  // b = 2
  fx.direction_params.height.Set(4);    // c = 1
  // The target goes on appending, so without this the second comparison would still hold the first
  // four calls.
  target.calls.clear();
  fx.direction_params.SetParams(target);
  // tex_shift holds the two scales, then the two offsets. The flip changes the vertical pair from
  // 1 and 0 to −1 and 1, so v becomes 1 − v.
  EXPECT_EQ(target.calls, (Calls{"PX_Transform = 0.5", "PY_TransformH = 1.5", "PY_TransformZ = 1",
                                 "tex_shift = 1 -1 0 1"}));
}

TEST(Cloud, MaskShiftIsTheCoveredRectangleInPictureFractions) {
  KL_CloudFX fx;
  fx.covered.SetCentered(400, 200, {300, 150, 0});  // (100, 50) to (500, 250)
  // The view is given as twice the picture's size to tell the two apart: the width must come out
  // as 400 / 800 = 0.5, where the view's 1600 would give 0.25.
  fx.PlaceOnView(FxPlacement{1600, 1200, 800, 600});  // the published picture counts
  // The order is width, left, height, top, each over the picture's size on its axis: 400 / 800,
  // 100 / 800, 200 / 600 and 50 / 600. It is not the order of tex_shift, which keeps its scales
  // together.
  const float* shift = fx.MaskTextureShift();
  EXPECT_NEAR(shift[0], 0.5f, 1e-6f);
  EXPECT_NEAR(shift[1], 0.125f, 1e-6f);
  EXPECT_NEAR(shift[2], 0.3333f, 1e-4f);
  EXPECT_NEAR(shift[3], 0.0833f, 1e-4f);
  KL_CloudFX early;  // placed before a picture is published: no division
  early.covered.SetCentered(400, 200, {300, 150, 0});
  early.PlaceOnView(FxPlacement{});
  EXPECT_EQ(early.MaskTextureShift()[0], 0.0f);
}

TEST(CloudRender, TheCloudImageIsTheBackgroundAndTheCoveredAreaIsDrawn) {
  KL_CloudFX fx;
  fx.first_color.Set(0x00FFFFFF);
  fx.second_color.Set(0x00000080);  // dark red
  fx.threshold.Set(25);  // 1.5
  fx.density.Set(40);    // 0.8
  fx.angle.Set(180);     // drifting left
  fx.covered.SetCentered(400, 200, {400, 200, 0});
  // The mask shift needs the picture's size and would be zero without a placement. Here the area
  // runs from (200, 100) to (600, 300), which gives 0.5 0.25 0.5 0.25.
  PlaceIn(fx, 800, 400);
  RunClockTo(fx, 2.0f);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  // Velocity is the drift so far and not a rate: it has reached 2 after 2 s, and is positive for a
  // drift to the left because texture coordinates move against the picture. Scale is the picture's
  // 2 to 1 divided by the default 0.4.
  EXPECT_EQ(target.calls,
            (Calls{"Mask = image 0", "Background = image 1", "Scale = 5 2.5", "Threshold = 1.5", "Density = 0.8",
                   "ColorK1 = 1 1 1", "ColorK2 = 0.502 0 0", "Velocity = 2 0", "mask_tex_shift = 0.5 0.25 0.5 0.25",
                   "PX_Transform = 0", "PY_TransformH = 1", "PY_TransformZ = 0", "tex_shift = 1 1 0 0",
                   "technique Main", "draw grid"}));
}

}  // namespace
}  // namespace zv::test
