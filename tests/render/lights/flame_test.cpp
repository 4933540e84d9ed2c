// The flame light's record (with its nested fire), the layout of its fire and distortion
// quads over the picture, and the distortion clock and values.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/class_table.h"
#include "render/lights/core/flame_light.h"
#include "light_record_io.h"

namespace zv::test {
namespace {

using namespace flame;

// A fire unlike the light's default one in every value its level stores.
KL_FireFX StoredFire() {
  // Starting from the default fire leaves the noise image alone, and the reading test below relies
  // on that when it expects kFlameNoiseImage. Read back, 40 gives a brightness of 0.8, 120 a
  // density of 0.2 and 75 a speed factor of 1.5.
  KL_FireFX fire = KL_FlameLightRecord::DefaultFire();
  fire.first_color.Assign(0x0000C0FFu);
  fire.second_color.Assign(0x00000080u);
  fire.pattern_image.Assign({u"flames.png", 9});
  fire.brightness.Assign(40);
  fire.brightness.Recompute();
  fire.density.Assign(120);
  fire.density.Recompute();
  fire.speed.Assign(75);
  fire.speed.Recompute();
  return fire;
}

// The values stand in the order the record is read, so moving one shifts all that follow. The
// versions differ in two places: version 1 has the fire's speed after the sink and two links after
// the bump scale, where version 2 has a whole nested fire.
std::vector<uint8_t> FlameRecord(int32_t version) {
  RegisterDocumentClasses();  // the time lines of the fire's scene-object level
  DocumentWriter w;
  w.WriteLevel(u"KL_FlameLight", version);
  w.WriteInt(0);     // fire shown
  w.WriteInt(1);     // distortion on
  w.WriteUInt(40);   // fire sink
  if (version == 1) w.WriteUInt(150);  // the fire's speed
  Link(w, u"bump.png", 3);
  Link(w, u"shimmer.fx", 4);
  // Read back, 100 becomes a speed factor of 0.1, 50 a strength of 0.1 and the bump scale's 10 a
  // result of 0.91.
  w.WriteUInt(100);  // distortion speed
  w.WriteUInt(50);   // strength
  w.WriteUInt(10);   // bump scale
  if (version == 1) {
    Link(w, u"old_a.png", 5);
    Link(w, u"old_b.png", 6);
  } else {
    // The fire writes its own level through a context taken from the same writer, so its bytes
    // land between the bump scale and the picture level.
    WriteContext ctx = w.Context();
    StoredFire().WriteLevel(ctx);
  }
  // As the picture level comes last in both versions, it reads back right only if the branch above
  // was consumed to its last byte.
  PictureLevel(w);
  return w.Take();
}

TEST(FlameRecord, CurrentRecordReadsEveryFieldAndTheNestedFireAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = FlameRecord(2);
  bool whole = false;
  auto light = ReadLight<KL_FlameLightRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->fire_shown.Get(), 0);
  EXPECT_EQ(light->distortion_on.Get(), 1);
  EXPECT_EQ(light->fire_sink.Get(), 40u);
  EXPECT_EQ(light->bump_image.Data(), (FileLinkData{u"bump.png", 3}));
  EXPECT_EQ(light->distortion_effect.Data(), (FileLinkData{u"shimmer.fx", 4}));
  EXPECT_FLOAT_EQ(light->distortion_speed.Factor(), 0.1f);
  EXPECT_FLOAT_EQ(light->strength.Result(), 0.1f);
  EXPECT_FLOAT_EQ(light->bump_scale.Result(), 0.91f);
  const KL_FireFX& fire = light->fire;
  EXPECT_EQ(fire.first_color.Get(), 0x0000C0FFu);
  EXPECT_EQ(fire.second_color.Get(), 0x00000080u);
  EXPECT_EQ(fire.pattern_image.Data(), (FileLinkData{u"flames.png", 9}));
  EXPECT_EQ(fire.noise_image.Data(), (FileLinkData{kLightResourceModule, kFlameNoiseImage}));
  EXPECT_FLOAT_EQ(fire.brightness.Result(), 0.8f);
  EXPECT_NEAR(fire.density.Result(), 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(fire.speed.Factor(), 1.5f);
  EXPECT_EQ(light->picture.Data(), (FileLinkData{u"picture.jpg", 77}));
  // Comparing the bytes also covers what is not checked one by one above, such as the rest of the
  // fire's level and of the picture level.
  EXPECT_EQ(WrittenLight(*light), bytes);
}

TEST(FlameRecord, VersionOneKeepsADefaultFireWithTheStoredSpeedAndDropsItsTwoLinks) {
  bool whole = false;
  auto light = ReadLight<KL_FlameLightRecord>(FlameRecord(1), &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->fire_sink.Get(), 40u);
  EXPECT_FLOAT_EQ(light->bump_scale.Result(), 0.91f);
  const KL_FireFX fresh = KL_FlameLightRecord::DefaultFire();
  // The stored speed goes into the nested fire at 0.02 per unit, 150 x 0.02 = 3.0, while the
  // fire's other values checked here stay those of a default fire.
  EXPECT_EQ(light->fire.speed.Get(), 150u);
  EXPECT_FLOAT_EQ(light->fire.speed.Factor(), 3.0f);
  EXPECT_EQ(light->fire.first_color.Get(), fresh.first_color.Get());
  EXPECT_EQ(light->fire.pattern_image.Data(), fresh.pattern_image.Data());
  EXPECT_FLOAT_EQ(light->fire.brightness.Result(), fresh.brightness.Result());
  // Written again it is a version-2 record of the same values.
  auto back = RoundTripLight(*light);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fire.speed.Get(), 150u);
  EXPECT_EQ(back->fire_sink.Get(), 40u);
}

TEST(FlameRecord, ANestedFireThatEndsEarlyLeavesTheLightsFireAsItWas) {
  std::vector<uint8_t> bytes = FlameRecord(2);
  const std::u16string tag = u"KL_FireFX";
  const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(tag.data()),
                              reinterpret_cast<const uint8_t*>(tag.data() + tag.size()));
  // Without the tag the cut below would be counted from the end of the buffer and reach past it,
  // so the test stops here.
  ASSERT_NE(at, bytes.end());
  // Cut in the fire's pattern link: its colours have been read by then.
  const size_t cut = size_t(at - bytes.begin()) + 2 * tag.size() + 4 + 12 + 10;
  // The tag has 9 characters of two bytes, so the cut falls 18 + 4 + 12 + 10 = 44 bytes after the
  // tag's start. A change to the fire's level before its pattern link must be followed here.
  ResourceBuffer buffer(bytes.data(), cut);
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  // The class name and the version head the record and are taken off by hand, since Read is given
  // the version and starts at the first field.
  ctx.WString();
  const int32_t version = ctx.Int();
  KL_FlameLightRecord light;
  light.Read(ctx, version);
  EXPECT_TRUE(buffer.Failed());
  const KL_FireFX fresh = KL_FlameLightRecord::DefaultFire();
  // The colours were already read when the data ran out, yet the light still has the default ones:
  // a nested fire is taken over whole or not at all. The sink, read before the fire, keeps its
  // stored 40.
  EXPECT_EQ(light.fire.first_color.Get(), fresh.first_color.Get());
  EXPECT_EQ(light.fire.pattern_image.Data(), fresh.pattern_image.Data());
  EXPECT_EQ(light.fire_sink.Get(), 40u);
}

TEST(FlameRecord, DefaultsUseTheLightsOwnImagesAndEffect) {
  KL_FlameLightRecord light;
  EXPECT_EQ(light.fire_shown.Get(), 1);
  EXPECT_EQ(light.distortion_on.Get(), 1);
  EXPECT_EQ(light.fire_sink.Get(), 0u);
  EXPECT_EQ(light.fire.pattern_image.Data(), (FileLinkData{kLightResourceModule, kFlamePatternImage}));
  EXPECT_EQ(light.fire.noise_image.Data(), (FileLinkData{kLightResourceModule, kFlameNoiseImage}));
  EXPECT_EQ(light.bump_image.Data(), (FileLinkData{kLightResourceModule, kFlameBumpImage}));
  EXPECT_EQ(light.distortion_effect.Data(), (FileLinkData{kLightResourceModule, kFlameDistortionEffect}));
  EXPECT_FLOAT_EQ(light.distortion_speed.Factor(), 0.05f);
  EXPECT_FLOAT_EQ(light.strength.Result(), 0.05f);
  EXPECT_NEAR(light.bump_scale.Result(), 0.208f, 1e-6f);
  EXPECT_FLOAT_EQ(light.fire.speed.Factor(), 1.0f);
}

TEST(FlameLayout, TheFireCoversTheFullWidthAndTheLowerPartSunkByTheFireSink) {
  struct Case {
    uint32_t sink;
    float bottom;  // the fire's lower edge, in picture heights
  };
  const float w = 800, h = 400;
  for (const Case c : {Case{0, 1.0f}, Case{100, 1.5f}, Case{200, 2.0f}}) {
    SCOPED_TRACE(c.sink);
    const FlameLayout layout = LayOut(c.sink, w, h);
    // The fire is 0.65 of the picture high whatever the sink, which only moves it down, by half a
    // picture height per 100. For a sink of 100 and a height of 400 the bottom is 600 and the top
    // 340.
    const float bottom = c.bottom * h, top = bottom - 0.65f * h;
    const QuadCorner expected[4] = {{0, top, 0, 0, 0}, {w, top, 0, 1, 0}, {0, bottom, 0, 0, 0.95f},
                                    {w, bottom, 0, 1, 0.95f}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(layout.fire[i].x, expected[i].x);
      EXPECT_FLOAT_EQ(layout.fire[i].y, expected[i].y);
      EXPECT_FLOAT_EQ(layout.fire[i].u, expected[i].u);
      EXPECT_FLOAT_EQ(layout.fire[i].v, expected[i].v);
    }
  }
}

TEST(FlameLayout, TheDistortionQuadCoversThePictureAndAnEmptyPictureGivesAspectOne) {
  const FlameLayout layout = LayOut(0, 640, 480);
  // These corners run bottom left, top left, bottom right, top right, unlike the fire's, which
  // start with the top row. Drawing code has to keep to the order of the quad it uses.
  const float expected[4][4] = {{0, 480, 0, 1}, {0, 0, 0, 0}, {640, 480, 1, 1}, {640, 0, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(layout.distortion[i].x, expected[i][0]);
    EXPECT_EQ(layout.distortion[i].y, expected[i][1]);
    EXPECT_EQ(layout.distortion[i].u, expected[i][2]);
    EXPECT_EQ(layout.distortion[i].v, expected[i][3]);
  }
  // The aspect is height over width, 480 / 640 = 0.75, so a width of zero needs the fixed answer
  // of 1 checked next.
  EXPECT_FLOAT_EQ(layout.aspect, 0.75f);
  EXPECT_EQ(LayOut(0, 0, 480).aspect, 1.0f);
  EXPECT_EQ(LayOut(0, 0, 0).aspect, 1.0f);
}

TEST(FlameDistortion, TheClockNeverStepsBackAndAJumpAdvancesItByAtMostAFifthOfASecond) {
  KL_FlameLightRecord light;  // speed 0.05
  light.distortion_speed.Advance(0.9f);  // the first second counts as 0.2 s
  light.distortion_speed.Advance(1.0f);
  // By now the clock has moved 0.2 x 0.05 = 0.01 and then 0.1 x 0.05 = 0.005, hence a time of
  // 0.015. The step holds only the latest of the two.
  EXPECT_NEAR(light.distortion_speed.step, 0.1f * 0.05f, 1e-6f);
  EXPECT_NEAR(light.distortion_speed.time, 0.015f, 1e-6f);
  // A slide time that goes back restarts the step from zero.
  light.distortion_speed.Advance(0.5f);
  EXPECT_EQ(light.distortion_speed.step, 0.0f);
  EXPECT_NEAR(light.distortion_speed.time, 0.015f, 1e-6f);
  // A jump of 10 s counts as 0.2 s.
  light.distortion_speed.Advance(10.5f);
  EXPECT_NEAR(light.distortion_speed.step, 0.2f * 0.05f, 1e-6f);
  EXPECT_NEAR(light.distortion_speed.time, 0.025f, 1e-6f);
}

TEST(FlameDistortion, ValuesFollowTheClockStrengthAndTiling) {
  KL_FlameLightRecord light;
  // The time is set directly, so the offsets can be checked without the clock's limit on a step.
  light.distortion_speed.time = 0.25f;
  const DistortionValues d = Distortion(light, 0.75f);
  EXPECT_FLOAT_EQ(d.strength, 0.05f * 0.05f);
  EXPECT_FLOAT_EQ(d.offset[0], 0.25f);
  EXPECT_FLOAT_EQ(d.offset[1], -0.25f);
  EXPECT_NEAR(d.bumpScale[0], 0.208f, 1e-6f);
  // The second scale is multiplied by the aspect passed in, 0.208 x 0.75 = 0.156, and the two
  // offsets run in opposite directions.
  EXPECT_NEAR(d.bumpScale[1], 0.208f * 0.75f, 1e-6f);
}

}  // namespace
}  // namespace zv::test
