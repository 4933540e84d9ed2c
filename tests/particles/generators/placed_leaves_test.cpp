// The leaves that stand still or turn in place: the aurora's waves, the animated font's
// row of glyphs, the plant's rectangle and the radial rays' fan.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "leaf_test_support.h"
#include "particles/core/aurora.h"
#include "particles/core/plane_math.h"
#include "particles/core/radial_rays.h"
#include "particles/core/static_generator.h"
#include "particles/core/plant.h"

namespace zv::test {
namespace {

// ---- aurora

KL_Aurora Curtain(std::initializer_list<float> phases) {
  // The points stand 50 px apart along y = 100, so the test knows each resting place before the
  // waves move anything.
  KL_Aurora aurora;
  aurora.brush_size.Set(10);
  aurora.height.Set(4);
  float x = 0;
  for (float g : phases) {
    aurora.AddPoint({x, 100, 0});
    // The waves read a point's phase from this channel. Writing g here gives the tests a known
    // phase, and they read the same channel back to work out their expected values.
    aurora.points.back().channels[kChLife] = g;
    x += 50;
  }
  return aurora;
}

TEST(Aurora, WithoutAmountsTheCurtainStandsStill) {
  KL_Aurora aurora = Curtain({0.0f, 1.3f, 2.9f});
  // The clocks run at full speed while the amounts keep their defaults. Three different times must
  // then give the same plain quads, which shows that a speed without an amount has no visible
  // effect.
  for (auto* speed : {&aurora.stretch_speed, &aurora.glow_speed, &aurora.sway_speed}) speed->Set(100);
  MemoryQuadLayers layers;
  aurora.PrepareRuntime(&layers);
  for (float t : {0.1f, 0.3f, 0.5f}) {
    aurora.Update(t, &layers);
    ASSERT_EQ(layers.QuadCount(0), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
      const Quad& q = layers.Quads(0)[i];
      EXPECT_EQ(Centre(q), aurora.points[i].position);  // no sway
      EXPECT_FLOAT_EQ(Distance(q[1], q[3]), 10.0f);     // width: the brush size
      EXPECT_FLOAT_EQ(Distance(q[1], q[0]), 4.0f);      // height: H
      EXPECT_EQ(AlphaOf(q), 255);                       // alpha factor 1
    }
  }
}

TEST(Aurora, ThreeWavesRunAlongTheCurtain) {
  KL_Aurora aurora = Curtain({0.0f, 0.7f, 0.7f});
  // A speed value counts 0.03 radians per second a unit, so the three waves run at 3, 1.5 and 0.6.
  // A wavelength value v divides the phase by v + 1, which spares the value 0 a division by zero.
  aurora.stretch_speed.Set(100);  // 3 radians per second
  aurora.stretch_amount.Set(50);
  aurora.stretch_wavelength.Set(1);  // W1 = 2
  aurora.glow_speed.Set(50);
  aurora.glow_amount.Set(40);
  aurora.glow_wavelength.Set(0);  // W2 = 1: the phase unscaled
  aurora.sway_speed.Set(20);
  aurora.sway_amount.Set(30);
  aurora.sway_wavelength.Set(3);
  aurora.sway_direction.Set(90);  // along y only
  aurora.colour1.transparency.Set(50);
  MemoryQuadLayers layers;
  aurora.PrepareRuntime(&layers);
  // The frame at time 0 starts the clocks, so the next one is a step of exactly 0.2 s and the
  // three waves have advanced 0.6, 0.3 and 0.12 radians.
  aurora.Update(0.0f, &layers);
  aurora.Update(0.2f, &layers);
  const float t1 = 0.2f * 3.0f, t2 = 0.2f * 1.5f, t3 = 0.2f * 0.6f;
  for (uint32_t i = 0; i < 3; ++i) {
    const float g = aurora.points[i].channels[kChLife];
    const Quad& q = layers.Quads(0)[i];
    const Vec3 c = Centre(q);
    EXPECT_NEAR(c.x, aurora.points[i].position.x, 1e-4f);
    // The sway amount is in pixels. For g = 0.7 the angle is 0.175 + 0.12 = 0.295, its sine about
    // 0.291, and the centre lies near y = 108.7.
    EXPECT_NEAR(c.y, 100 + std::sin(g / 4 + t3) * 30, 1e-4f) << i;
    // The stretch swings about the full height: for g = 0 the factor is sin(0.6) x 0.5 + 1, about
    // 1.28, so the quad is about 5.13 high instead of 4.
    EXPECT_NEAR(Distance(q[1], q[0]), (std::sin(g / 2 + t1) * 0.5f + 1) * 4, 1e-4f) << i;
    const float alpha = (std::sin(g + t2) * 0.4f + 1) * 127.0f / 255.0f;  // 50 % gives the byte 127
    EXPECT_EQ(AlphaOf(q), static_cast<int>(alpha * 255 + 0.5f)) << i;
    // The sway goes into the drawn quad only. If it were written back to the point, each frame
    // would add its sway to the last one's and the curtain would drift away.
    EXPECT_EQ(aurora.points[i].position.y, 100.0f);  // the stored place stays
  }
  // Points of equal phase move in step.
  EXPECT_EQ(Centre(layers.Quads(0)[1]).y, Centre(layers.Quads(0)[2]).y);
}

// ---- animated font

KL_AnimatedFont Row(size_t glyphs, size_t emitters) {
  // The first emitter coincides with the position, so its glyph stays put when the row is scaled.
  // Each glyph is one pixel wider than the one before, which lets a test tell whose size was used.
  KL_AnimatedFont font;
  font.position.Set({100, 50, 0});
  font.scale.Set(100);
  for (size_t i = 0; i < emitters; ++i) font.emitters.Append({100.0f + 40.0f * static_cast<float>(i), 50, 0});
  std::vector<ImageFacts> sets;
  for (size_t i = 0; i < glyphs; ++i) sets.push_back({.frames = 1, .width = static_cast<uint32_t>(30 + i), .height = 40});
  font.SetGlyphSets(sets);
  return font;
}

TEST(AnimatedFont, EachGlyphStandsAtItsEmitterAsLongAsThereAreEmitters) {
  struct Case { size_t glyphs, emitters; uint32_t quads; };
  // The smaller of the two counts decides: glyphs beyond the last emitter are not drawn, and
  // emitters beyond the last glyph stay empty. Either list may be empty.
  for (const Case& c : {Case{3, 5, 3}, Case{5, 3, 3}, Case{0, 4, 0}, Case{2, 0, 0}}) {
    KL_AnimatedFont font = Row(c.glyphs, c.emitters);
    MemoryQuadLayers layers;
    font.PrepareRuntime(&layers);
    EXPECT_EQ(layers.QuadCount(0), c.quads) << c.glyphs << " " << c.emitters;
    EXPECT_EQ(font.PlacedGlyphs(), c.quads);
    for (uint32_t k = 0; k < c.quads; ++k) {
      const Quad& q = layers.Quads(0)[k];
      EXPECT_FLOAT_EQ(q[1].x, 100.0f + 40.0f * static_cast<float>(k));  // minimum corner at the emitter
      EXPECT_FLOAT_EQ(q[1].y, 50.0f);
      EXPECT_FLOAT_EQ(q[2].x - q[1].x, static_cast<float>(30 + k));  // the glyph's own width
      EXPECT_FLOAT_EQ(q[2].y - q[1].y, 40.0f);
    }
  }
}

TEST(AnimatedFont, TheRowScalesAboutThePosition) {
  for (uint32_t value : {100u, 50u}) {
    KL_AnimatedFont font = Row(2, 2);
    font.scale.Set(value);
    MemoryQuadLayers layers;
    font.PrepareRuntime(&layers);
    // At the value 50, s is 0.5: the second glyph moves from x = 140 to 120 and its width shrinks
    // from 31 to 15.5. Gaps and glyphs must use the same factor, or the row would overlap or fall
    // apart.
    const float s = static_cast<float>(value) / 100.0f;
    const Quad& second = layers.Quads(0)[1];
    EXPECT_FLOAT_EQ(second[1].x, 100 + 40 * s);  // towards the position, which stays
    EXPECT_FLOAT_EQ(second[1].y, 50.0f);
    EXPECT_FLOAT_EQ(second[2].x - second[1].x, 31 * s);
    EXPECT_FLOAT_EQ(layers.Quads(0)[0][1].x, 100.0f);
    // The surrounding quad shrinks about the same point as the glyphs. Its first corner is at the
    // origin at full scale and at (50, 25) at half scale, so the frame keeps enclosing the row.
    EXPECT_EQ(font.placed_quad.corners[0].Get(), (Vec3{100 - 100 * s, 50 - 50 * s, 0}));
  }
}

TEST(AnimatedFont, GlyphsAnimateOnTheirOwnClock) {
  KL_AnimatedFont font = Row(2, 2);
  std::vector<ImageFacts> sets = {{.frames = 3, .delays = {0.1f, 0.1f, 0.1f}, .width = 30, .height = 40},
                                  {.frames = 1, .width = 30, .height = 40}};
  // These sets replace the one-frame ones from Row. The first glyph has three frames and the
  // second only one, so the two must keep separate frame states.
  font.SetGlyphSets(sets);
  font.animation_speed.Set(100);
  MemoryQuadLayers layers;
  font.PrepareRuntime(&layers);
  float t = 0;
  for (int i = 0; i < 2; ++i) font.Update(t += 0.15f, &layers);
  EXPECT_EQ(font.GlyphFrame(0), 2u);  // a switch each time more than 0.1 s has passed
  EXPECT_EQ(font.GlyphFrame(1), 0u);  // one frame never changes
  font.animation_speed.Set(0);
  // At one switch per update, five more steps would carry frame 2 round to frame 1, so a clock
  // that kept running could not end on the expected frame by chance.
  for (int i = 0; i < 5; ++i) font.Update(t += 0.15f, &layers);
  EXPECT_EQ(font.GlyphFrame(0), 2u);  // frozen
}

// ---- single rectangle and plant

TEST(Plant, TheRectangleIsMirroredByTheSwitches) {
  // The texture coordinates are listed per quad corner, 0 to 3. The horizontal switch exchanges 0
  // and 1 in u, the vertical one in v, and neither touches the other axis or the corner positions.
  struct Case { int32_t vertical, horizontal; float u[4], v[4]; };
  const Case table[] = {
      {0, 0, {0, 0, 1, 1}, {1, 0, 1, 0}},
      {0, 1, {1, 1, 0, 0}, {1, 0, 1, 0}},
      {1, 0, {0, 0, 1, 1}, {0, 1, 0, 1}},
      {1, 1, {1, 1, 0, 0}, {0, 1, 0, 1}},  // half a turn
  };
  for (const Case& c : table) {
    KL_Plant plant;
    plant.rectangle.SetCentered(100, 200, {50, 100, 0});
    plant.int2.Set(c.vertical);
    plant.int3.Set(c.horizontal);
    plant.colour1.color.Set(0x00336699);
    plant.colour1.transparency.Set(100);
    MemoryQuadLayers layers;
    // The rectangle is laid out by the preparation alone; no update is needed before it can be
    // drawn.
    plant.PrepareRuntime(&layers);
    ASSERT_EQ(layers.QuadCount(0), 1u);
    const Quad& q = layers.Quads(0)[0];
    EXPECT_EQ((Vec3{q[0].x, q[0].y, 0}), plant.rectangle.corners[1].Get());
    EXPECT_EQ((Vec3{q[3].x, q[3].y, 0}), plant.rectangle.corners[2].Get());
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(q[k].u, c.u[k]) << c.vertical << c.horizontal << k;
      EXPECT_EQ(q[k].v, c.v[k]) << c.vertical << c.horizontal << k;
    }
    // The red and blue bytes change places between the stored colour and the vertex colour:
    // 0x336699 becomes 0x996633. Full transparency leaves the top byte at 0.
    EXPECT_EQ(q[0].color, 0x00996633u);  // its own alpha (none at 100 %)
  }
}

TEST(Plant, SpeedFiftyRunsTheClockAtTheObjectsRate) {
  for (uint32_t value : {50u, 0u}) {
    KL_Plant plant;
    plant.speed.Set(value);
    // The calls run from 0 to 0.9, and the first one only sets the starting time, so a clock at
    // factor 1 ends at 0.9 s. No layers are passed because only the clock is read.
    for (float t = 0; t < 1.0f; t += 0.1f) plant.Update(t, nullptr);
    EXPECT_NEAR(plant.speed.time, value == 50 ? 0.9f : 0.0f, 1e-5f);
  }
}

// ---- radial rays

KL_RadialRays Fan(uint32_t n) {
  KL_RadialRays rays;
  rays.position.Set({400, 300, 0});
  rays.ray_length.Set(200);
  rays.ray_width.Set(20);
  rays.ray_count.Set(n);
  rays.timing.time_mode.Set(2);  // neither the size nor the alpha follows the time line
  return rays;
}

// The direction a ray goes (from its start quad's midpoints).
Vec3 RayVector(const Quad& q) {
  // Corners 0 and 1 form the end at the centre, corners 2 and 3 the far end. Taking the midpoints
  // cancels the width, leaving a vector with the ray's length and angle.
  return Vec3{(q[2].x + q[3].x) / 2 - (q[0].x + q[1].x) / 2, (q[2].y + q[3].y) / 2 - (q[0].y + q[1].y) / 2, 0};
}

TEST(RadialRays, ARegularFanTurnsAsAWhole) {
  KL_RadialRays rays = Fan(4);
  rays.turn_speed.Set(50);  // one radian per second
  MemoryQuadLayers layers;
  rays.PrepareRuntime(&layers);
  // The clock starts at 0 here, and the two following steps of 0.2 s add up to the 0.4 radians
  // expected below.
  rays.Update(0.0f, &layers);
  rays.Update(0.2f, &layers);
  rays.Update(0.4f, &layers);
  ASSERT_EQ(layers.QuadCount(0), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    const Vec3 d = RayVector(layers.Quads(0)[i]);
    // The rays divide a full turn evenly, a quarter turn each for four of them, and the common
    // angle is added to all.
    const float angle = 0.4f + static_cast<float>(i) * kPi / 2;
    EXPECT_NEAR(d.x, 200 * std::cos(angle), 1e-3f) << i;
    EXPECT_NEAR(d.y, 200 * std::sin(angle), 1e-3f) << i;
    EXPECT_NEAR(Distance(layers.Quads(0)[i][0], layers.Quads(0)[i][1]), 20.0f, 1e-4f);
  }
  const Quad& q = layers.Quads(0)[0];
  // The texture coordinates stay a hundredth inside the picture's edges.
  EXPECT_FLOAT_EQ(q[0].u, 0.01f);
  EXPECT_FLOAT_EQ(q[3].v, 0.01f);
  EXPECT_FLOAT_EQ(q[2].v, 0.99f);
}

TEST(RadialRays, TurnModes) {
  struct Case { int32_t mode; float angle; };
  // After 0.6 s, mode 0 adds the angle, mode 1 subtracts it and mode 2 swings by the sine times
  // the amplitude. An unknown mode such as 7 turns like mode 0.
  for (const Case& c : {Case{0, 0.6f}, Case{1, -0.6f}, Case{2, std::sin(0.6f)}, Case{7, 0.6f}}) {
    KL_RadialRays rays = Fan(1);
    rays.turn_speed.Set(50);
    rays.turn_mode.Set(c.mode);
    rays.swing_amplitude.Set(50);  // +-1 radian
    for (float t = 0; t < 0.65f; t += 0.2f) rays.Update(t, nullptr);
    EXPECT_NEAR(rays.Angle(), c.angle, 1e-5f) << c.mode;
  }
}

TEST(RadialRays, ARandomFanIsTheSameEveryFrameAndLeavesTheShowsNumbersAlone) {
  KL_RadialRays rays = Fan(6);
  rays.random.Set(1);
  rays.seed.Set(99);
  rays.random_minimum.Set(100);  // m = 0: lengths 0..L, gaps 0..2 phi
  MemoryQuadLayers layers;
  rays.PrepareRuntime(&layers);
  const std::vector<Quad> first = layers.Quads(0);
  // The expected number comes from a separate generator with the same seed. Had the update drawn
  // even once from the shared one, the next CrtRand() would return a later number of the sequence.
  CrtSrand(5);
  const int expected = CrtRandom(5).Next();
  rays.Update(0.1f, &layers);
  EXPECT_EQ(CrtRand(), expected);  // the shared generator was not touched
  EXPECT_EQ(layers.Quads(0), first);  // turn speed 0: the very same fan
  // The lengths are those the seed gives, in its sequence: b, then the gap, per ray.
  CrtRandom pattern(99);
  for (uint32_t i = 0; i < 6; ++i) {
    const float b = static_cast<float>(pattern.Next()) / 32767.0f;
    // The gap's number must be drawn and dropped here, or the next ray's length would be compared
    // with this ray's gap.
    pattern.Next();
    EXPECT_NEAR(RayVector(first[i]).Length(), 200 * b, 1e-3f) << i;
  }
}

TEST(RadialRays, MinimumOfOneGivesTheRegularFan) {
  KL_RadialRays regular = Fan(5), random = Fan(5);
  random.random.Set(1);
  random.seed.Set(3);
  // At m = 1 the random part has no room left, so each length is L and each gap phi whatever the
  // seed. The small tolerance allows for rounding as the gaps are summed.
  random.random_minimum.Set(0);  // m = 1
  MemoryQuadLayers a, b;
  regular.PrepareRuntime(&a);
  random.PrepareRuntime(&b);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(RayVector(a.Quads(0)[i]).x, RayVector(b.Quads(0)[i]).x, 1e-3f);
    EXPECT_NEAR(RayVector(a.Quads(0)[i]).y, RayVector(b.Quads(0)[i]).y, 1e-3f);
  }
}

TEST(RadialRays, GrowthWithTheTimeLine) {
  struct Case { int32_t mode; float value; float length; uint8_t alpha; };
  const Case table[] = {
      {0, 0.0f, 0.0f, 255},     // g0 = 0 at value 0: zero-length rays
      {0, 0.5f, 100.0f, 255},
      {1, 0.5f, 200.0f, 127},   // the alpha byte x g, truncated
      {2, 0.5f, 200.0f, 255},
  };
  for (const Case& c : table) {
    KL_RadialRays rays = Fan(2);
    // The value 100 makes the lower bound g0 zero, so the growth g equals the time line's value.
    // Mode 0 applies it to the length, mode 1 to the alpha: 255 x 0.5 = 127.5, cut to 127.
    rays.growth_minimum.Set(100);
    rays.timing.time_mode.Set(c.mode);
    TimeLineAt(rays, c.value);
    MemoryQuadLayers layers;
    rays.PrepareRuntime(&layers);
    EXPECT_NEAR(RayVector(layers.Quads(0)[0]).Length(), c.length, 1e-3f) << c.mode;
    EXPECT_EQ(AlphaOf(layers.Quads(0)[0]), c.alpha) << c.mode;
  }
}

TEST(RadialRays, NoRaysNoQuads) {
  // The angle between rays is a full turn over their number, which has no value for 0. The layer
  // must be empty both after the preparation and after a frame.
  KL_RadialRays rays = Fan(0);
  MemoryQuadLayers layers;
  rays.PrepareRuntime(&layers);
  rays.Update(0.1f, &layers);
  EXPECT_EQ(layers.QuadCount(0), 0u);
}

}  // namespace
}  // namespace zv::test
