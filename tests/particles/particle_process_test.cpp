// The life processes of generator particles, with their arithmetic as tables.
#include <gtest/gtest.h>

#include "document/crt_random.h"
#include "particles/core/generator_particle.h"

namespace zv::test {
namespace {

// Steps single generator particles by hand and compares their channels, position and stored
// process state with worked values. A particle carries a list of processes; RunProcesses advances
// them by dt and returns false once one of them ends the particle. Processes keep their own
// progress, so tests read it back with std::get at the index where they put it. RunOne replaces
// the whole list before its step, so longer runs fill the list once and step it themselves.
bool RunOne(PProcess process, GeneratorParticle& p, float dt) {
  p.processes.assign(1, process);
  return p.RunProcesses(dt);
}

TEST(Processes, LifeAndAgeDecideDeath) {
  GeneratorParticle p;
  // Life comes first and reaches its end in the second step, so an age of 0.5 after that step
  // shows that the processes behind it still run.
  p.processes = {PLifeConst{2.0f}, PAgeConst{1.0f}};
  EXPECT_TRUE(p.RunProcesses(0.25f));   // life 0.5, age 0.25
  EXPECT_FALSE(p.RunProcesses(0.25f));  // life 1.0 ends it; age still runs
  EXPECT_FLOAT_EQ(p.channels[kChAge], 0.5f);
  GeneratorParticle zero;
  EXPECT_FALSE(RunOne(PAgeConst{0.0f}, zero, 0.0f));  // lifetime 0 ends at the first step
}

TEST(Processes, FadeAddsItsAmountWhateverTheSteps) {
  for (float dt : {0.01f, 0.07f, 0.3f, 5.0f}) {
    GeneratorParticle p;
    // Opacity starts at 1, so the full amount of -0.8 leaves 0.2. A step of 5 jumps over the whole
    // fade at once and must still add exactly that amount.
    p.processes = {PAgeConst{100.0f}, PFade{kChOpacity, 0.5f, 2.5f, -0.8f}};
    float t = 0;
    while (t < 3.0f) {
      t += dt;
      p.RunProcesses(dt);
      if (p.channels[kChAge] < 0.5f) {
        ASSERT_FLOAT_EQ(p.channels[kChOpacity], 1.0f);
      }
    }
    EXPECT_NEAR(p.channels[kChOpacity], 0.2f, 1e-5f) << dt;
    EXPECT_EQ(std::get<PFade>(p.processes[1]).remaining, 0.0f) << dt;
  }
}

TEST(Processes, FadeIsLinearInAge) {
  GeneratorParticle p;
  p.processes = {PAgeConst{100.0f}, PFade{kChSize, 0.0f, 2.0f, 1.0f}};
  p.RunProcesses(0.5f);
  EXPECT_NEAR(p.channels[kChSize], 1.25f, 1e-6f);
  p.RunProcesses(0.5f);
  EXPECT_NEAR(p.channels[kChSize], 1.5f, 1e-6f);
}

TEST(Processes, SteadyRunsStrictlyInsideItsBounds) {
  struct Case { float life; bool moves; };
  // Both bounds are excluded: life 0.2 and 0.5 leave the channel at 1, while 0.25 adds 2 * 0.1.
  for (const Case c : {Case{0.2f, false}, Case{0.25f, true}, Case{0.5f, false}, Case{0.6f, false}}) {
    GeneratorParticle p;
    p.channels[kChLife] = c.life;
    RunOne(PSteady{5, 0.2f, 0.5f, 2.0f}, p, 0.1f);
    EXPECT_FLOAT_EQ(p.channels[5], c.moves ? 1.2f : 1.0f) << c.life;
  }
}

TEST(Processes, KineticAndSpin) {
  GeneratorParticle p({1, 2, 3});
  p.processes = {PKinetic{{10, 0, 0}, {0, 4, 0}}, PSpin{3.0f}};
  p.RunProcesses(0.5f);
  // y is 2 + 0.5 * 4 * 0.5 * 0.5 = 2.5, the exact path; moving by the updated velocity of 2 would
  // give 3.
  EXPECT_EQ(p.position, (Vec3{6, 2.5f, 3}));
  EXPECT_EQ(std::get<PKinetic>(p.processes[0]).velocity, (Vec3{10, 2, 0}));
  EXPECT_FLOAT_EQ(p.channels[kChAngle], 1.5f);
}

TEST(Processes, TwinkleKeepsStillUntilItsPeriodThenFlashesOrRests) {
  CrtSrand(7);
  GeneratorParticle p;
  p.channels[kChSize] = 2.0f;
  p.processes = {PTwinkle{kChSize, 0.0f, 2.0f, 0.5f}};
  for (int i = 0; i < 5; ++i) {
    p.RunProcesses(0.1f);  // timer reaches 0.5, not above it
    ASSERT_FLOAT_EQ(p.channels[kChSize], 2.0f);
  }
  int flashes = 0, rests = 0;
  for (int i = 0; i < 20000; ++i) {
    const auto before = std::get<PTwinkle>(p.processes[0]);
    p.RunProcesses(0.05f);
    const auto& after = std::get<PTwinkle>(p.processes[0]);
    if (after.timer == 0.0f) {  // a new spell began, only once the last one had passed
      EXPECT_GT(before.timer + 0.05f, before.period);
      const float v = p.channels[kChSize];
      // A flash lifts the base size of 2 by up to half for 0.2 s; a spell that lands on exactly 2
      // counts as a rest.
      if (after.period == 0.2f && v >= 2.0f && v <= 3.0f && v != 2.0f) {
        ++flashes;
      } else {
        EXPECT_FLOAT_EQ(v, 2.0f);
        EXPECT_GE(after.period, 0.2f);
        EXPECT_LE(after.period, 2.5f);
        ++rests;
      }
    }
  }
  // One spell in three is a flash.
  EXPECT_GT(flashes, 0);
  EXPECT_NEAR(static_cast<double>(flashes) / (flashes + rests), 1.0 / 3.0, 0.05);
}

TEST(Processes, BrownianStaysNearItsRegion) {
  CrtSrand(3);
  BrownianSettings region{0, 0, 100, 100, 1.0f, 1.0f, 0.5f};
  GeneratorParticle p({50, 50, 0});
  p.processes = {PBrownian(&region)};
  float farthest = 0;
  for (int i = 0; i < 5000; ++i) {
    p.RunProcesses(0.02f);
    // Stays 0 inside the region; outside, it is the distance past an edge, such as 12 for x = 112.
    farthest = std::max({farthest, -p.position.x, p.position.x - 100, -p.position.y, p.position.y - 100});
  }
  EXPECT_LT(farthest, 100.0f);  // steered back whenever it leaves
}

TEST(Processes, ResetRestoresTheDefaultsAndKeepsStorage) {
  GeneratorParticle p({1, 1, 1});
  p.processes = {PSpin{1}, PSpin{2}, PSpin{3}};
  p.channels[kChSize] = 9;
  const auto capacity = p.processes.capacity();
  p.Reset({4, 5, 6});
  EXPECT_EQ(p.position, (Vec3{4, 5, 6}));
  EXPECT_EQ(p.previous, (Vec3{4, 5, 6}));
  EXPECT_EQ(p.channels[kChSize], 1.0f);
  EXPECT_EQ(p.channels[kChLife], 0.0f);
  EXPECT_TRUE(p.processes.empty());
  EXPECT_EQ(p.processes.capacity(), capacity);
}

}  // namespace
}  // namespace zv::test
