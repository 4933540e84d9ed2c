// The leaves whose particles are born and die: falling stars with their trails, fireworks
// and smoke on the origin generator's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "document/class_registry.h"
#include "document/class_table.h"
#include "document/crt_random.h"
#include "leaf_test_support.h"
#include "particles/core/falling_stars.h"
#include "particles/core/fireworks.h"
#include "particles/core/smoke.h"

namespace zv::test {
namespace {

// ---- falling stars

KL_FallingStars Sky() {
  KL_FallingStars stars;
  stars.region.SetCentered(800, 300, {400, 150, 0});
  stars.star_speed.Set(25);  // 200 px/s
  stars.star_size.Set(12);
  stars.fade_in_time.Set(50);
  stars.visible_time.Set(100);
  stars.fade_out_time.Set(50);
  return stars;
}

TEST(FallingStars, StarsComeOnlyOnceWholeOnesAreDue) {
  KL_FallingStars stars = Sky();
  stars.star_rate.Set(50);  // one a second
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  CrtSrand(7);
  CrtRandom replay(7);
  float t = 0;
  for (int frame = 0; frame < 7; ++frame) {
    stars.Update(t += 0.125f, &layers);
    EXPECT_TRUE(stars.emitters.empty()) << frame;  // b = 2 x int(< 1) = 0: the time accumulates
    replay.Next();                                 // c = rand() % 1 is still drawn
  }
  stars.Update(t += 0.125f, &layers);  // a whole second: b = 2, so 0, 1 or 2 stars
  EXPECT_EQ(stars.emitters.size(), static_cast<size_t>(replay.Next() % 3));
  EXPECT_FLOAT_EQ(stars.star_rate.last, 1.0f);
  for (const GeneratorParticle& star : stars.emitters) {
    EXPECT_GE(star.position.x, 0.0f);
    EXPECT_LE(star.position.x, 800.0f);
    EXPECT_GE(star.position.y, 0.0f);
    EXPECT_LE(star.position.y, 300.0f);
  }
}

// A sky whose first frame brings at least one star (the seed is chosen so), then no more.
KL_FallingStars OneFrameOfStars(MemoryQuadLayers& layers, uint32_t directionDegrees = 0) {
  KL_FallingStars stars = Sky();
  stars.direction.Set(directionDegrees);
  stars.star_rate.Set(5000);
  stars.PrepareRuntime(&layers);
  CrtSrand(3);
  stars.Update(0.125f, &layers);
  stars.star_rate.Set(0);
  return stars;
}

TEST(FallingStars, AStarFadesInShinesFadesOutAndDies) {
  MemoryQuadLayers layers;
  KL_FallingStars stars = OneFrameOfStars(layers);
  ASSERT_FALSE(stars.emitters.empty());
  const size_t born = stars.emitters.size();
  EXPECT_EQ(stars.emitters.front().channels[kChOpacity], 0.0f);
  float t = 0.125f;
  struct Check { float age, opacity; };
  for (const Check& c : {Check{0.25f, 0.5f}, Check{0.5f, 1.0f}, Check{1.5f, 1.0f}, Check{1.75f, 0.5f}}) {
    while (stars.emitters.front().channels[kChAge] < c.age - 1e-4f) stars.Update(t += 0.125f, &layers);
    EXPECT_NEAR(stars.emitters.front().channels[kChOpacity], c.opacity, 1e-4f) << c.age;
    EXPECT_EQ(stars.emitters.size(), born);
  }
  stars.Update(t += 0.125f, &layers);
  stars.Update(t += 0.125f, &layers);  // age 2.0: gone
  EXPECT_TRUE(stars.emitters.empty());
}

TEST(FallingStars, StarsFlyAlongTheDirectionWithItsYTurnedOver) {
  struct Case { uint32_t degrees; float dx, dy; };
  for (const Case& c : {Case{0, 25, 0}, Case{90, 0, -25}, Case{180, -25, 0}}) {
    MemoryQuadLayers layers;
    KL_FallingStars stars = OneFrameOfStars(layers, c.degrees);
    ASSERT_FALSE(stars.emitters.empty());
    const Vec3 before = stars.emitters.front().position;
    stars.Update(0.25f, &layers);
    const Vec3 moved = stars.emitters.front().position - before;
    EXPECT_NEAR(moved.x, c.dx, 1e-3f) << c.degrees;  // 200 px/s for 0.125 s
    EXPECT_NEAR(moved.y, c.dy, 1e-3f) << c.degrees;
  }
}

TEST(FallingStars, TrailsAreBornAlongTheFlightOnlyWhenEmitting) {
  for (int32_t emit : {0, 1}) {
    MemoryQuadLayers layers;
    KL_FallingStars stars = OneFrameOfStars(layers);
    stars.emit.Set(emit);
    stars.rate.Set(20);      // 40 trail particles a second per star
    stars.lifetime.Set(50);  // half a second
    stars.spread.Set(25);    // a quarter of the star
    float t = 0.125f;
    for (int frame = 0; frame < 4; ++frame) stars.Update(t += 0.125f, &layers);
    if (emit == 0) {
      EXPECT_TRUE(stars.particles.empty());
      continue;
    }
    EXPECT_FALSE(stars.particles.empty());
    EXPECT_EQ(layers.QuadCount(kTrailLayer), stars.particles.size());
    EXPECT_EQ(layers.QuadCount(kTrailHaloLayer), stars.particles.size());
    EXPECT_EQ(layers.QuadCount(kStarLayer), stars.emitters.size());
    const Quad& trail = layers.Quads(kTrailLayer)[0];
    const float e = 12 * 0.25f;
    EXPECT_NEAR(trail[2].x - trail[0].x, e * stars.particles.front().channels[kChSize], 1e-4f);
    const Quad& halo = layers.Quads(kTrailHaloLayer)[0];
    EXPECT_NEAR(halo[2].x - halo[0].x, 0.0f + e, 1e-4f);  // halo factor 1 (value 0)
  }
}

TEST(FallingStars, AStoredRateCannotFloodTheSky) {
  KL_FallingStars stars = Sky();
  stars.star_rate.Set(0xFFFFFFFFu);
  MemoryQuadLayers layers;
  stars.PrepareRuntime(&layers);
  float t = 0;
  for (int frame = 0; frame < 5; ++frame) stars.Update(t += 0.2f, &layers);
  EXPECT_LE(stars.emitters.size(), KL_FallingStars::kMaxStars);
}

// ---- fireworks

KL_FireworkSimple Show(uint32_t rockets) {
  KL_FireworkSimple fireworks;
  fireworks.position.Set({400, 300, 0});
  fireworks.rocket_count.Set(rockets);
  fireworks.particle_size.Set(8);
  fireworks.launch_speed.Set(50);  // 200 px/s
  fireworks.origin_speed.Set(50);  // the origin clock at the object's rate
  fireworks.lifetime.Set(100);     // sparks live one second
  fireworks.rate.Set(10);          // 21 sparks a second per rocket
  fireworks.speed.Set(20);
  return fireworks;
}

TEST(Fireworks, ContinuouslyOneRocketEveryHalfSecondOverN) {
  KL_FireworkSimple fireworks = Show(4);
  MemoryQuadLayers layers;
  fireworks.PrepareRuntime(&layers);
  float t = 0;
  int launches = 0;
  float last_launch = 0;
  for (int frame = 0; frame < 256; ++frame) {  // two seconds in 1/128 s frames
    const float before = fireworks.next_launch;
    fireworks.Update(t += 1.0f / 128, &layers);
    if (fireworks.next_launch != before) {
      ++launches;
      // The next comes 0.125 s after this one (in the first frame past that time).
      EXPECT_FLOAT_EQ(fireworks.next_launch, fireworks.origin_clock.time + 0.125f);
      if (launches > 1) EXPECT_NEAR(t - last_launch, 0.125f, 1.0f / 128 + 1e-4f);
      last_launch = t;
    }
  }
  EXPECT_EQ(launches, 16);
  // Each rocket lives 0.5 s: four in the air, one fewer just after one ends.
  EXPECT_GE(fireworks.emitters.size(), 3u);
  EXPECT_LE(fireworks.emitters.size(), 4u);
  const GeneratorParticle& rocket = fireworks.emitters.back();
  const auto* flight = std::get_if<PLifeConst>(&rocket.processes[0]);
  ASSERT_TRUE(flight);
  EXPECT_FLOAT_EQ(flight->rate, 2.0f);  // 0.5 s
}

TEST(Fireworks, InCycleModeNRocketsStartTogetherOncePerVisiblePhase) {
  KL_FireworkSimple fireworks = Show(5);
  RegisterDocumentClasses({});
  auto* line = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag));
  ASSERT_TRUE(line);
  line->shown.min.Set(300);  // a cycle of 3 + 0.5 + 0.5 s
  fireworks.timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
  fireworks.timing.Assign(kRandom);
  MemoryQuadLayers layers;
  fireworks.PrepareRuntime(&layers);
  line->state = kShown;
  fireworks.Update(0.1f, &layers);
  ASSERT_EQ(fireworks.emitters.size(), 5u);
  const auto* flight = std::get_if<PLifeConst>(&fireworks.emitters.front().processes[0]);
  ASSERT_TRUE(flight);
  EXPECT_FLOAT_EQ(flight->rate, 1.0f / 4.0f);  // they fly one cycle
  fireworks.Update(0.2f, &layers);
  EXPECT_EQ(fireworks.emitters.size(), 5u);  // no second launch while still shown
  line->state = kHidden;
  fireworks.Update(0.3f, &layers);
  EXPECT_EQ(fireworks.emitters.size(), 5u);
  line->state = kFadingIn;
  fireworks.Update(0.4f, &layers);
  EXPECT_EQ(fireworks.emitters.size(), 10u);  // hidden once: launched again
}

TEST(Fireworks, RocketsLeaveSparksOnlyWhenEmitting) {
  for (int32_t emit : {0, 1}) {
    KL_FireworkSimple fireworks = Show(4);
    fireworks.emit.Set(emit);
    MemoryQuadLayers layers;
    fireworks.PrepareRuntime(&layers);
    float t = 0;
    for (int frame = 0; frame < 8; ++frame) fireworks.Update(t += 0.0625f, &layers);
    EXPECT_EQ(fireworks.particles.empty(), emit == 0);
    EXPECT_EQ(layers.QuadCount(0), fireworks.emitters.size() + fireworks.particles.size());
    EXPECT_EQ(layers.QuadCount(1), layers.QuadCount(0));
  }
}

TEST(Fireworks, SparksFadeFromTheTimeLineValueAndRocketsAreScaledByIt) {
  KL_FireworkSimple fireworks = Show(2);
  fireworks.emit.Set(1);
  fireworks.halo_factor.Set(50);  // 3 x the core
  TimeLineAt(fireworks, 0.5f);
  MemoryQuadLayers layers;
  fireworks.PrepareRuntime(&layers);
  float t = 0;
  while (fireworks.particles.empty()) fireworks.Update(t += 0.0625f, &layers);
  GeneratorParticle& spark = fireworks.particles.front();
  EXPECT_FLOAT_EQ(spark.channels[kChOpacity], 0.5f);
  const size_t rockets = fireworks.emitters.size();
  // Rockets first, at the time line's value times their opacity; sparks at their own.
  EXPECT_EQ(AlphaOf(layers.Quads(0)[0]), 128);
  EXPECT_EQ(AlphaOf(layers.Quads(0)[rockets]), 128);
  const Quad& core = layers.Quads(0)[0];
  const Quad& halo = layers.Quads(1)[0];
  EXPECT_FLOAT_EQ(halo[2].x - halo[0].x, 3 * (core[2].x - core[0].x));
  // One unit of fade over the one-second life: the spark is dark halfway.
  const GeneratorParticle* first = &spark;
  for (int frame = 0; frame < 8; ++frame) fireworks.Update(t += 0.0625f, &layers);
  EXPECT_LT(first->channels[kChOpacity], 0.01f);
}

TEST(Fireworks, NoRocketsNoCycleAndNoLifetimeDivideNothing) {
  KL_FireworkSimple none = Show(0);
  MemoryQuadLayers layers;
  none.PrepareRuntime(&layers);
  for (float t = 0.1f; t < 1; t += 0.1f) none.Update(t, &layers);
  EXPECT_TRUE(none.emitters.empty());
  EXPECT_TRUE(std::isfinite(none.next_launch));

  RegisterDocumentClasses({});
  KL_FireworkSimple cycle = Show(3);
  cycle.timing.Assign(kManual);  // a manual line of no length: a cycle of 0 s
  auto* manual = CreateTimingByName(MRV_ManualTimeLine::kTag);
  ASSERT_TRUE(manual);
  manual->state = kShown;
  cycle.timing.SetTiming(KL_SafePtr<MRV_Timing>(manual));
  cycle.PrepareRuntime(&layers);
  cycle.Update(0.1f, &layers);
  EXPECT_TRUE(cycle.emitters.empty());

  KL_FireworkSimple brief = Show(4);
  brief.emit.Set(1);
  brief.lifetime.Set(0);
  brief.PrepareRuntime(&layers);
  float t = 0;
  for (int frame = 0; frame < 6; ++frame) brief.Update(t += 0.0625f, &layers);
  for (const GeneratorParticle& spark : brief.particles) {
    EXPECT_EQ(spark.channels[kChOpacity], 0.0f);  // unseen, and gone at its first step
    for (float c : spark.channels) EXPECT_TRUE(std::isfinite(c));
  }
}

// ---- smoke

KL_Smoke Chimney() {
  KL_Smoke smoke;
  smoke.position.Set({400, 500, 0});
  smoke.element_life.Set(300);  // 12 s
  smoke.element_rate.Set(8);
  smoke.element_size.Set(64);
  smoke.sector.Set(90);
  smoke.sector.spread.Set(10);
  smoke.origin_speed.Set(50);
  smoke.drift.Set(50);
  return smoke;
}

TEST(Smoke, PuffsComeAtTheRateTimesTheTimeLineValue) {
  KL_Smoke smoke = Chimney();
  TimeLineAt(smoke, 0.5f);  // 4 puffs a second
  for (int step = 0; step < 160; ++step) smoke.EmitElements(0.0625f);  // 10 s
  EXPECT_NEAR(static_cast<double>(smoke.elements.size()), 40.0, 1.0);
  TimeLineAt(smoke, 0.0f);
  const size_t before = smoke.elements.size();
  for (int step = 0; step < 16; ++step) smoke.EmitElements(0.0625f);
  EXPECT_EQ(smoke.elements.size(), before);
  // Shown again after a second hidden: the frame brings its own quarter of a puff (with the
  // fraction left before), not the four puffs the hidden second would have been worth.
  TimeLineAt(smoke, 0.5f);
  smoke.EmitElements(0.0625f);
  EXPECT_LE(smoke.elements.size(), before + 1);
}

TEST(Smoke, DriftPullsThePuffsSideways) {
  struct Case { uint32_t value; float acceleration; };
  for (const Case& c : {Case{50, 0.0f}, Case{0, -100.0f}, Case{100, 100.0f}}) {
    KL_Smoke smoke = Chimney();
    smoke.drift.Set(c.value);
    OriginElement puff;
    smoke.CreateElement(puff);
    EXPECT_FLOAT_EQ(puff.acceleration.x, c.acceleration) << c.value;
  }
}

TEST(Smoke, APuffGrowsFadesInQuicklyAndOutSlowly) {
  KL_Smoke smoke = Chimney();
  smoke.element_life.Set(25);  // 1 s
  OriginElement puff;
  smoke.CreateElement(puff);
  EXPECT_FLOAT_EQ(puff.size, 0.5f);
  EXPECT_FLOAT_EQ(puff.alpha, 0.0f);
  EXPECT_NEAR(puff.velocity.Length(), 100.0f, 1e-3f);
  EXPECT_NEAR(puff.axis_x.Length(), 1.0f, 1e-5f);
  float peak = 0;
  for (int step = 0; step < 100; ++step) {
    puff.life -= 0.01f;
    puff.Step(0.01f);
    peak = std::max(peak, puff.alpha);
  }
  EXPECT_NEAR(peak, 0.8f, 0.02f);   // 4 a second over the first fifth
  EXPECT_NEAR(puff.alpha, 0.0f, 0.02f);
  EXPECT_NEAR(puff.size, 1.5f, 1e-3f);
}

TEST(Smoke, APuffBornAtAFifthNeverShows) {
  KL_Smoke smoke = Chimney();
  smoke.element_life.Set(25);
  TimeLineAt(smoke, 0.2f);
  OriginElement puff;
  smoke.CreateElement(puff);
  for (int step = 0; step < 100; ++step) {
    puff.life -= 0.01f;
    puff.Step(0.01f);
    EXPECT_LE(puff.alpha, 1e-6f);
  }
}

TEST(Smoke, TheFirstFrameShowsFourSecondsOfSmoke) {
  KL_Smoke smoke = Chimney();
  smoke.element_life.Set(125);  // 5 s
  smoke.element_rate.Set(10);
  MemoryQuadLayers layers;
  smoke.PrepareRuntime(&layers);
  EXPECT_NEAR(static_cast<double>(smoke.elements.size()), 40.0, 1.0);
  // The oldest came once the accumulator passed 0.1 s (three steps in) and has aged since.
  EXPECT_NEAR(smoke.elements.front().life, 5.0f - (4.0f - 0.12f), 1e-3f);
  smoke.Update(0.0f, &layers);
  EXPECT_EQ(layers.QuadCount(0), smoke.elements.size());
  const OriginElement& oldest = smoke.elements.front();
  const Quad& q = layers.Quads(0)[0];
  EXPECT_NEAR(Distance(q[1], q[3]), 64 * oldest.size, 1e-3f);
  EXPECT_EQ(AlphaOf(q), static_cast<int>(std::clamp(oldest.alpha, 0.0f, 1.0f) * 255 + 0.5f));
}

TEST(Smoke, AStoredRateCannotFloodTheFrame) {
  KL_Smoke smoke = Chimney();
  smoke.element_rate.Set(0xFFFFFFFFu);
  for (int step = 0; step < 10; ++step) smoke.EmitElements(0.2f);
  EXPECT_LE(smoke.elements.size(), KL_ParticleOriginGenerator::kMaxElements);
}

TEST(OriginElements, StepFunctions) {
  OriginElement e;
  e.life = 1.0f;
  e.position = {0, 0, 0};
  e.velocity = {10, 0, 0};
  e.acceleration = {0, 4, 0};
  e.axis_x = {1, 0, 0};
  e.axis_y = {0, 1, 0};
  e.size = 1;
  e.alpha = 0.5f;
  e.AddStep(ElementStep::kKinetic);
  e.AddStep(ElementStep::kGrow, 2.0f);
  e.AddStep(ElementStep::kFadeIn, 1.0f, 0.5f);   // while life > 0.5
  e.AddStep(ElementStep::kFadeOut, 3.0f, 2.0f);  // while 2 > life
  e.AddStep(ElementStep::kTurn, 90.0f);
  e.Step(0.5f);
  EXPECT_EQ(e.position, (Vec3{5, 0.5f, 0}));
  EXPECT_EQ(e.velocity, (Vec3{10, 2, 0}));
  EXPECT_FLOAT_EQ(e.size, 2.0f);
  EXPECT_FLOAT_EQ(e.alpha, 0.5f + 0.5f - 1.5f);
  EXPECT_NEAR(e.axis_x.x, std::cos(0.785398f), 1e-5f);
  EXPECT_NEAR(e.axis_x.y, std::sin(0.785398f), 1e-5f);
  for (int i = 0; i < 10; ++i) e.AddStep(ElementStep::kGrow, 1.0f);  // a full list takes no more
  EXPECT_EQ(e.step_count, OriginElement::kMaxSteps);
}

}  // namespace
}  // namespace zv::test
