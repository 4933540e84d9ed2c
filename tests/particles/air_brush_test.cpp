// Air-brush points: their stored channels at every version, bling flashes, the custom air
// brush's frames and the twinkling stars' quads.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "generator_records.h"
#include "particles/core/air_brush.h"

namespace zv::test {
namespace {

TEST(AirBrushRecords, PointChannelsByVersion) {
  const std::vector<StoredPoint> v1 = {{1, 2, 3, {}, 0}};
  const std::vector<StoredPoint> v2 = {{1, 2, 3, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 5}};
  const std::vector<StoredPoint> v3 = {
      {1, 2, 3, {0.1f, 0.6f, 0.2f, 0.7f, 0.3f, 0.8f, 0.4f, 0.9f, 0.5f, 0.95f}, 5}};
  struct Case { int32_t version; const std::vector<StoredPoint>* points; float channels[10]; };
  const Case table[] = {
      {1, &v1, {0, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
      {2, &v2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1, 1, 1, 1, 0}},  // channel 9 := 0
      {3, &v3, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f}},
  };
  for (const auto& c : table) {
    bool whole = false;
    auto stars = ReadTaggedAs<KL_TwinklingStars>(TwinklingRecord(c.version, *c.points), &whole);
    ASSERT_TRUE(stars) << c.version;
    EXPECT_TRUE(whole) << c.version;
    EXPECT_EQ(stars->brush_size.Get(), 16u);
    ASSERT_EQ(stars->points.size(), 1u);
    const GeneratorParticle& p = stars->points[0];
    EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
    // A loaded point starts at rest: its previous position is its present one, and no process runs
    // on it until the runtime is prepared.
    EXPECT_EQ(p.previous, p.position);
    EXPECT_TRUE(p.processes.empty());
    for (int k = 0; k < kChannelCount; ++k) EXPECT_FLOAT_EQ(p.channels[k], c.channels[k]) << c.version << " " << k;
  }
}

TEST(AirBrushRecords, ChannelCountAboveTheChannelsStaysInsideThem) {
  // Eight pairs stored: pairs 5..7 would land on channels 10..12. They are read and dropped,
  // and the record after them still reads in step.
  std::vector<float> values;
  for (int i = 0; i < 16; ++i) values.push_back(static_cast<float>(i + 1));
  const std::vector<StoredPoint> points = {{1, 2, 3, values, 8}, {4, 5, 6, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 5}};
  bool whole = false;
  auto stars = ReadTaggedAs<KL_TwinklingStars>(TwinklingRecord(3, points), &whole);
  ASSERT_TRUE(stars);
  EXPECT_TRUE(whole);
  ASSERT_EQ(stars->points.size(), 2u);
  // The pairs (1, 2), (3, 4) and so on spread the odd values over channels 0 to 4 and the even
  // ones over 5 to 9. The first halves of the surplus pairs, 11, 13 and 15, must be dropped too,
  // or they would overwrite channels 5 to 7.
  const float expected[10] = {1, 3, 5, 7, 9, 2, 4, 6, 8, 10};
  for (int k = 0; k < kChannelCount; ++k) EXPECT_FLOAT_EQ(stars->points[0].channels[k], expected[k]) << k;
  EXPECT_EQ(stars->points[1].position, (Vec3{4, 5, 6}));
  EXPECT_EQ(stars->images.size(), 2u);  // the next level still reads correctly

  // The same at version 2 with fourteen single values.
  std::vector<float> singles(14, 0.5f);
  auto older = ReadTaggedAs<KL_TwinklingStars>(TwinklingRecord(2, {{1, 2, 3, singles, 14}}), &whole);
  ASSERT_TRUE(older);
  EXPECT_TRUE(whole);
  EXPECT_EQ(older->images.size(), 2u);
}

// The count promises far more pairs than the record holds, so the read has to give up. The flag
// starts as true to make sure that the false comes from the read.
TEST(AirBrushRecords, HugeChannelCountFailsTheRead) {
  bool whole = true;
  ReadTaggedAs<KL_TwinklingStars>(TwinklingRecord(3, {{1, 2, 3, {}, 0xFFFFFFF0u}}), &whole);
  EXPECT_FALSE(whole);
}

TEST(AirBrushRecords, LeavesRoundTrip) {
  KL_Bling bling;
  bling.flash_speed.Set(60);
  bling.rise_time.Set(50);
  bling.fall_time.Set(150);
  bling.spin_speed.Set(50);
  bling.minimum_size.Set(30);
  bling.brush_size.Set(24);
  bling.AddPoint({5, 6, 0});
  bling.points[0].channels[kChBlingAngle] = 0.25f;
  bling.points[0].channels[kChBlingScale] = 1.5f;
  bool whole = false;
  auto b = RoundTrip(bling, &whole);
  ASSERT_TRUE(b);
  EXPECT_TRUE(whole);
  EXPECT_EQ(b->flash_speed.Get(), 60u);
  EXPECT_FLOAT_EQ(b->rise_time.Seconds(), 0.5f);
  EXPECT_FLOAT_EQ(b->fall_time.Seconds(), 1.5f);
  EXPECT_EQ(b->spin_speed.Get(), 50u);
  EXPECT_FLOAT_EQ(b->minimum_size.Result(), 0.3f);
  ASSERT_EQ(b->points.size(), 1u);
  EXPECT_FLOAT_EQ(b->points[0].channels[kChBlingAngle], 0.25f);
  EXPECT_FLOAT_EQ(b->points[0].channels[kChBlingScale], 1.5f);

  KL_CustomAirBrush custom;
  custom.sprite_image.Assign({u"bird.gif", 8});
  custom.animation_speed.Set(150);
  auto c = RoundTrip(custom, &whole);
  ASSERT_TRUE(c);
  EXPECT_TRUE(whole);
  EXPECT_EQ(c->sprite_image.Data(), (FileLinkData{u"bird.gif", 8}));
  EXPECT_EQ(c->animation_speed.Get(), 150u);
  EXPECT_FALSE(c->YesNoQuery());
}

// Version 1 stores the fall before the rise. The two values differ, 100 and 20, so that reading
// them the other way round would be noticed. Spin and minimum size are absent and must end up as
// 0.
TEST(AirBrushRecords, VersionOneBlingHasNoSpinAndNoMinimum) {
  DocumentWriter w;
  w.WriteLevel(u"KL_Bling", 1);
  w.WriteUInt(50);   // flash speed
  w.WriteUInt(100);  // fall
  w.WriteUInt(20);   // rise
  WriteAirBrushLevel(w, 3, {});
  bool whole = false;
  auto b = ReadTaggedAs<KL_Bling>(w.Take(), &whole);
  ASSERT_TRUE(b);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(b->fall_time.Seconds(), 1.0f);
  EXPECT_FLOAT_EQ(b->rise_time.Seconds(), 0.2f);
  EXPECT_EQ(b->spin_speed.Get(), 0u);
  EXPECT_EQ(b->minimum_size.Get(), 0u);
}

// A bling with one point at (100, 100) and a flash clock that runs in real seconds. The angle is
// fixed at 0 so that corner positions depend on the spin alone.
KL_Bling FlashingBling(uint32_t riseHundredths, uint32_t fallHundredths) {
  KL_Bling b;
  b.flash_speed.Set(50);  // clock A at 1.0
  b.rise_time.Set(riseHundredths);
  b.fall_time.Set(fallHundredths);
  b.brush_size.Set(10);
  b.AddPoint({100, 100, 0});
  b.points[0].channels[kChBlingAngle] = 0;
  return b;
}

// The flash lasts rise plus fall, 0.5 + 1.5 = 2 s. Size climbs to 1 at 0.5 s and then falls
// evenly: at 1.25 s half of the fall is over, leaving 0.5, and at 1.97 s 0.03 / 1.5 = 0.02 is
// left.
TEST(Bling, FlashRisesThenFallsThenRestarts) {
  KL_Bling b = FlashingBling(50, 150);
  GeneratorParticle& p = b.points[0];
  EXPECT_FLOAT_EQ(b.StartFlash(p), 2.0f);
  // Small steps: the steady processes work on open intervals of life, so each bound
  // costs at most a step.
  const float dt = 0.005f;
  float t = 0;
  auto runTo = [&](float until) {
    // Times are absolute and carry on from one call to the next. The small tolerance keeps
    // rounding in the summed time from adding one more step.
    while (t < until - 1e-6f) {
      t += dt;
      b.Update(t, nullptr);
    }
  };
  runTo(0.25f);
  EXPECT_NEAR(p.channels[kChSize], 0.5f, 0.03f);
  runTo(0.5f);
  EXPECT_NEAR(p.channels[kChSize], 1.0f, 0.03f);
  runTo(1.25f);
  EXPECT_NEAR(p.channels[kChSize], 0.5f, 0.03f);
  runTo(1.97f);
  EXPECT_NEAR(p.channels[kChSize], 0.02f, 0.03f);
  runTo(2.02f);  // life reached 1: a new flash began
  EXPECT_LT(p.channels[kChLife], 0.02f);
  EXPECT_LT(p.channels[kChSize], 0.1f);
  EXPECT_GE(p.channels[kChSize], 0.0f);
}

// With both durations at 0 there is no flash to run, and dividing by its length would turn the
// size into NaN. The point therefore gets no process at all.
TEST(Bling, ZeroRiseAndFallLeaveThePointAtRest) {
  KL_Bling b = FlashingBling(0, 0);
  b.minimum_size.Set(30);
  MemoryQuadLayers layers;
  b.PrepareRuntime(&layers);
  for (int i = 1; i <= 10; ++i) {
    b.Update(static_cast<float>(i) * 0.05f, &layers);
    ASSERT_TRUE(b.points[0].processes.empty());  // not restarted every frame
    ASSERT_FALSE(std::isnan(b.points[0].channels[kChSize]));
  }
  // At rest the point keeps its minimum size: 0.3 x brush 10.
  EXPECT_NEAR(layers.Rects(0)[0].width, 3.0f, 1e-4f);
}

// With the processes gone and the size at 0, the minimum alone decides the side drawn. Updates at
// 0.2 and 0.4 s turn the point by 0.4 radians in total.
TEST(Bling, MinimumSizeAndSpin) {
  KL_Bling b = FlashingBling(50, 150);
  b.minimum_size.Set(30);
  b.spin_speed.Set(50);  // one radian per second
  MemoryQuadLayers layers;
  b.PrepareRuntime(&layers);
  b.points[0].processes.clear();  // hold the size at 0
  b.points[0].channels[kChSize] = 0;
  b.Update(0.2f, &layers);
  b.Update(0.4f, &layers);
  const Quad& q = layers.Quads(0)[0];
  // Side 3 (30 % of 10), turned by 0.4 rad: the corners stay at distance 3 / sqrt 2.
  const float dx = q[3].x - 100, dy = q[3].y - 100;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 3.0f / std::sqrt(2.0f), 1e-4f);
  // D = c + k(r - u) with r = (cos a, sin a), u = (-sin a, cos a).
  const float a = 0.4f;
  EXPECT_NEAR(dx, 1.5f * (std::cos(a) + std::sin(a)), 1e-4f);
  EXPECT_NEAR(dy, 1.5f * (std::sin(a) - std::cos(a)), 1e-4f);
}

// The colour settings keep red in the lowest byte, the vertices in the third. So 0x000000FF comes
// out as 0x00FF0000, while green stays in the middle byte. The mask leaves alpha out of the
// comparison.
TEST(Bling, LayersTakeTheSecondColourThenTheFirst) {
  KL_Bling b = FlashingBling(50, 150);
  b.colour1.color.Set(0x000000FF);
  b.colour2.color.Set(0x0000FF00);
  MemoryQuadLayers layers;
  b.PrepareRuntime(&layers);
  b.Update(0.1f, &layers);
  EXPECT_EQ(layers.Quads(0)[0][0].color & 0x00FFFFFFu, 0x0000FF00u);
  EXPECT_EQ(layers.Quads(1)[0][0].color & 0x00FFFFFFu, 0x00FF0000u);
}

// Both layers are filled together, so the first is already locked when the second refuses. It has
// to be released on that path, or it would stay locked after the update.
TEST(Bling, FailedLockOfTheSecondLayerReleasesTheFirst) {
  KL_Bling b = FlashingBling(50, 150);
  MemoryQuadLayers layers;
  b.PrepareRuntime(&layers);
  layers.fail_lock_layer[1] = true;
  b.Update(0.1f, &layers);
  EXPECT_FALSE(layers.IsLocked(0));
  EXPECT_FALSE(layers.IsLocked(1));
}

// Preparing spreads the points over their flash at random; otherwise they would all light up
// together. The seed makes the outcome repeatable.
TEST(Bling, PreparedPointsFlashOutOfStep) {
  CrtSrand(5);
  KL_Bling b = FlashingBling(50, 150);
  for (int i = 0; i < 20; ++i) b.AddPoint({static_cast<float>(i), 0, 0});
  b.PrepareRuntime(nullptr);
  // Counts the points whose life differs from that of the first. Of the 20 compared, a few may
  // coincide by chance, hence the limit of 15.
  int distinct = 0;
  for (size_t i = 1; i < b.points.size(); ++i)
    distinct += b.points[i].channels[kChLife] != b.points[0].channels[kChLife];
  EXPECT_GT(distinct, 15);
  for (const auto& p : b.points) EXPECT_LE(p.channels[kChLife], 1.0f);
}

// The time spent on a frame starts from 0 at each change, with no remainder carried over. Frame 1
// appears at 0.4 s; at 0.5 s it has lasted 0.1 s, which is not yet more than its delay, so it goes
// at 0.6 s.
TEST(CustomAirBrush, FramesFollowTheirDelays) {
  KL_CustomAirBrush c;
  c.animation_speed.Set(100);  // 1.0
  c.AddPoint({0, 0, 0});
  MemoryQuadLayers layers;
  c.PrepareSprite(&layers, {0.3f, 0.1f}, 2.0f);
  EXPECT_FLOAT_EQ(c.aspect, 2.0f);
  EXPECT_EQ(layers.QuadCount(0), 1u);
  EXPECT_NEAR(layers.Rects(0)[0].height, 0.0f, 1e-6f);  // brush size 0
  float t = 0;
  std::vector<size_t> frames;
  for (int i = 0; i < 8; ++i) {
    c.Update(t += 0.1f, &layers);
    frames.push_back(c.CurrentFrame());
  }
  // Frame 0 holds while more than 0.3 s has not passed, frame 1 for more than 0.1 s.
  EXPECT_EQ(frames, (std::vector<size_t>{0, 0, 0, 1, 1, 0, 0, 0}));

  // A single frame has nothing to change to: each step of 0.1 s exceeds its delay of 0.05 s, yet
  // the index must stay 0.
  KL_CustomAirBrush single;
  single.animation_speed.Set(100);
  single.PrepareSprite(&layers, {0.05f}, 1.0f);
  for (int i = 1; i < 20; ++i) {
    single.Update(static_cast<float>(i) * 0.1f, &layers);
    EXPECT_EQ(single.CurrentFrame(), 0u);
  }
}

// Preparing the stars gives each point one twinkle process that takes the point's size as its
// base. The sizes must therefore be set before PrepareRuntime, and the process then varies the
// size upwards from that base.
TEST(TwinklingStars, SpeedOffsetAndQuads) {
  CrtSrand(9);
  KL_TwinklingStars stars;
  EXPECT_FLOAT_EQ(stars.twinkle_speed.Factor(), 1.0f);  // value 0 runs at speed 1
  stars.brush_size.Set(8);
  stars.aspect = 1.0f;
  for (int i = 0; i < 50; ++i) {
    stars.AddPoint({static_cast<float>(i * 10), 5, 0});
    stars.points.back().channels[kChSize] = 0.5f;
  }
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  for (const auto& p : stars.points) {
    ASSERT_EQ(p.processes.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<PTwinkle>(p.processes[0]).base, 0.5f);
  }
  float t = 0;
  // Both flags are shared by the fifty stars: a side above 4.01 sets the first, and from then on a
  // side below 4.001 sets the second. Ten seconds of frames leave time for both.
  bool brighter = false, back = false;
  for (int frame = 0; frame < 200; ++frame) {
    stars.Update(t += 0.05f, &layers);
    ASSERT_EQ(layers.QuadCount(0), 50u);
    for (size_t i = 0; i < 50; ++i) {
      const float side = layers.Rects(0)[i].width;
      ASSERT_GE(side, 4.0f - 1e-4f);   // never below its own size: 0.5 x 8
      ASSERT_LE(side, 6.0f + 1e-4f);   // flashes up to 1.5 x
      if (side > 4.01f) brighter = true;
      if (brighter && side < 4.001f) back = true;
    }
  }
  EXPECT_TRUE(brighter);
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace zv::test
