// Engine particles: the step over a routine list and the arithmetic of each routine,
// condition and action.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "particles/systems/core/engine_particle_list.h"
#include "render/core/transform_node.h"

namespace zv::test {
namespace {

// Each test puts a hand-picked routine list on one particle, calls Step with a chosen time step
// and checks the fields it leaves. Step runs the list in order and stops at the first routine that
// returns false, so an earlier routine can feed a later one, as ConstantAge does with the age.
// Routines keep their running state inside the particle's list, so tests read it back from there
// with std::get. Where a routine draws random numbers, the global generator and a mirror get the
// same seed, and the mirror must draw in the same order.
struct Particle : EngineParticle {
  Particle() { Init({}); }
};

// Takes one draw from the mirror, so the order of calls matters. Dividing by 32767 makes a draw of
// 32767 exactly 1.
float UnitDraw(CrtRandom& r) { return static_cast<float>(r.Next()) / 32767.0f; }

TEST(EngineParticleStep, StopsAtTheFirstRoutineThatReportsDeath) {
  Particle p;
  p.AddRoutine(IPR_ConstantAge{0});
  // Start age -1 is already passed and 100 a second would use up the amount of 0.5 in this step,
  // so alpha would read 1.5 if the list ran on.
  p.AddRoutine(IPR_Increment{kEngAlpha, -1, 0.5f, 100});
  EXPECT_FALSE(p.Step(0.1f));
  EXPECT_FLOAT_EQ(p.Age(), 0.1f);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 1.0f);  // the ramp after the dead age did not run
}

TEST(EngineParticleStep, ResetsTheModulationFactorsEveryStep) {
  Particle p;
  // Start and end value are both 0.5, so the result does not depend on the age. Factors multiply,
  // and without a reset to 1 the second step would give 0.5 x 0.5.
  p.AddRoutine(IPR_IncrementM{2, 0.5f, 0.5f, 1, 2});
  ASSERT_TRUE(p.Step(0.1f));
  ASSERT_TRUE(p.Step(0.1f));
  EXPECT_FLOAT_EQ(p.factors[2], 0.5f);  // not 0.25
  EXPECT_FLOAT_EQ(p.factors[0], 1.0f);
}

TEST(EngineParticleInit, EveryFieldBackToItsCreationValue) {
  Particle p;
  p.velocity = {1, 2, 3};
  p.channels[kEngSize] = 3;
  p.flags = 7;
  p.SetTexTransform(0.5f, 0.5f, 0.5f, 0);
  p.matrix = Matrix::RotationZ(1);
  p.AddRoutine(IPR_Kinematic{});
  // The routine list has to be emptied too, or routines of the earlier life would act on the new
  // one.
  p.Init({4, 5, 6});
  EXPECT_EQ(p.position, (Vec3{4, 5, 6}));
  EXPECT_EQ(p.velocity, Vec3{});
  EXPECT_FLOAT_EQ(p.SizeFactor(), 1);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 1);
  EXPECT_EQ(p.flags, 0u);
  EXPECT_TRUE(p.matrix.IsIdentity());
  EXPECT_FLOAT_EQ(p.tex[0], 1);
  EXPECT_FLOAT_EQ(p.tex[2], 0);
  EXPECT_TRUE(p.routines.empty());
}

TEST(Kinematic, MovesByVelocityAndHalfTheAccelerationThenAccelerates) {
  Particle p;
  p.velocity = {10, -4, 2};
  p.acceleration = {0, 100, -8};
  p.AddRoutine(IPR_Kinematic{});
  ASSERT_TRUE(p.Step(0.1f));
  EXPECT_NEAR(p.position.x, 1.0f, 1e-6f);
  // The move uses the velocity from before the step: -4 x 0.1 + 100 x 0.01 / 2 = 0.1. Accelerating
  // first would start from 6 instead of -4.
  EXPECT_NEAR(p.position.y, -0.4f + 0.5f, 1e-6f);
  EXPECT_NEAR(p.position.z, 0.2f - 0.04f, 1e-6f);
  EXPECT_NEAR(p.velocity.y, 6.0f, 1e-5f);
  EXPECT_NEAR(p.velocity.z, 1.2f, 1e-6f);
}

TEST(Increment, AddsExactlyItsAmountTheLastStepClipped) {
  Particle p;
  // Advances the age that the ramp reads, so it stands first. Its limit of 100 is far beyond the
  // 0.7 seconds stepped here.
  p.AddRoutine(IPR_ConstantAge{100});
  // The amount is positive and the sign of the rate gives the direction, here downwards.
  p.AddRoutine(IPR_Increment{kEngAlpha, 0, 0.3f, -1});
  const float before = p.AlphaFactor();
  for (int i = 0; i < 10; ++i) p.Step(0.07f);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), before - 0.3f);
  // 0.07 a step: after four steps 0.28 are gone, the fifth takes the last 0.02 only.
}

TEST(Increment, WaitsForItsStartAgeAndActsOnlyWhileAmountRemains) {
  Particle p;
  p.AddRoutine(IPR_ConstantAge{100});
  p.AddRoutine(IPR_Increment{kEngSize, 0.25f, 1.0f, 2});
  p.Step(0.2f);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 1);  // age 0.2 has not passed 0.25
  p.Step(0.2f);                        // age 0.4: 2 x (0.4 - 0.25)
  // Only the 0.15 seconds past the start age count. Counting the whole step of 0.2 would give 1.4.
  EXPECT_NEAR(p.SizeFactor(), 1.3f, 1e-6f);
}

TEST(Increment, AnInfiniteRateAddsTheWholeAmountAtTheFirstStepPastItsStart) {
  Particle p;
  p.AddRoutine(IPR_ConstantAge{100});
  p.AddRoutine(IPR_Increment{kEngSize, 0, 0.75f, -INFINITY});
  // The infinite change is clipped to the amount, leaving 1 - 0.75. The step must be longer than
  // zero, as zero times infinity is not a number.
  p.Step(0.01f);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 0.25f);
  p.Step(0.01f);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 0.25f);
}

TEST(IncrementM, BeforeBetweenAndAfterItsAges) {
  struct Case {
    float age, expected;
  } cases[] = {{0.5f, 2.0f}, {1.0f, 2.0f}, {1.5f, 1.5f}, {2.0f, 1.0f}, {3.0f, 1.0f}};
  for (const Case& c : cases) {
    Particle p;
    p.Age() = c.age;
    p.AddRoutine(IPR_IncrementM{4, 2.0f, 1.0f, 1.0f, 2.0f});
    // A step of zero evaluates the ramp at the age set above. Between ages 1 and 2 it falls from 2
    // to 1, so 1.5 gives 1.5; outside them the nearer end value holds.
    p.Step(0);
    EXPECT_FLOAT_EQ(p.factors[4], c.expected) << "age " << c.age;
  }
}

TEST(IncrementM, NoRampLengthAppliesTheEndValueFromTheFirstPositiveAge) {
  Particle p;
  p.AddRoutine(IPR_ConstantAge{100});
  p.AddRoutine(IPR_IncrementM{4, 0.0f, 0.6f, 0, 0});
  // At age 0 the start value still applies. Both ages are equal, so interpolating between them
  // would divide by zero.
  p.Step(0);
  EXPECT_FLOAT_EQ(p.factors[4], 0.0f);
  p.Step(0.001f);
  EXPECT_FLOAT_EQ(p.factors[4], 0.6f);
}

TEST(Harmonic, MultipliesByTheCosineOfItsClock) {
  Particle p;
  p.AddRoutine(IPR_Harmonic{4, 0.5f, 2.0f, 1.0f});
  p.Step(0.25f);
  // The clock starts at 0.5 and gains the step before the cosine is taken, so the angle is 1.5
  // radians.
  EXPECT_FLOAT_EQ(p.factors[4], std::cos(2.0f * 0.75f));
}

TEST(Perlin, DrawsItsSeedAndSamplesItsClock) {
  CrtSrand(77);
  CrtRandom mirror(77);
  const int32_t r = mirror.Next() % 32767;
  IPR_Perlin perlin(0.7f, 1.0f);
  // The remainder is at most 32766, so the square plus 2 still fits in 32 bits.
  EXPECT_EQ(perlin.Noise().seed, r * r + 2);
  EXPECT_EQ(perlin.Noise().octaves, 3);
  EXPECT_DOUBLE_EQ(perlin.Noise().persistence, 0.5);
  EXPECT_DOUBLE_EQ(perlin.Noise().frequency, 0.7f);
  EXPECT_DOUBLE_EQ(perlin.Amplitude(), 0.5);
  Particle p;
  p.AddRoutine(perlin);
  p.Step(0.3f);
  // One step moves the clock from 0 to 0.3. The noise object holds the frequency itself, so the
  // test does not multiply by it.
  const double expected = perlin.Noise().Sample2D(0.3f, 0) * 0.5;
  EXPECT_FLOAT_EQ(p.factors[4], static_cast<float>(expected));
}

TEST(PathTracker, WalksTheSplineAndDiesPastItsLastSegment) {
  SplinePath path;
  path.AddPoint({0, 0, 0}, nullptr);
  path.AddPoint({100, 0, 0}, nullptr);
  path.Rebuild();
  MediaSpeedParam speed;  // 1 unit a second times its value
  speed.Assign(40);
  speed.Recompute();
  MediaParamT<uint32_t> width(10);
  CrtSrand(3);
  CrtRandom mirror(3);
  // A draw of 0 gives 1.5 and a draw of 1 gives 1, so this jitter can only speed a particle up.
  const float q = 2 - (UnitDraw(mirror) * (1 - 0.5f) + 0.5f);
  IPR_PathTracker tracker(path, speed, width, 0.5f);
  EXPECT_FLOAT_EQ(tracker.speed_factor, q);
  EXPECT_FLOAT_EQ(tracker.length, path.TotalLength());
  Particle p;
  p.LateralSpread() = 0.5f;
  p.AddRoutine(tracker);
  ASSERT_TRUE(p.Step(0.5f));
  EXPECT_FLOAT_EQ(p.Age(), q * 0.5f * 40);  // the age is the distance travelled
  EXPECT_NEAR(p.position.x, q * 20, 0.05f);
  EXPECT_NEAR(p.position.y, -5.0f, 1e-3f);  // half the width to the side of the path
  // Each step covers 20 to 30 of the 100 units, so death comes after a handful of steps. The limit
  // of 20 turns an endless walk into a failure.
  int steps = 0;
  while (p.Step(0.5f)) ASSERT_LT(++steps, 20);
  EXPECT_GT(p.Age(), path.TotalLength());
}

TEST(Brownian, StartsWithARandomCourseAndAChangeTimer) {
  MediaQuad region;
  region.SetCentered(200, 100, {100, 50, 0});
  // Value times scale plus offset: motion is 1.0, the change rate 0.1 a second and the steer time
  // 0.02 seconds.
  UINTSclaleTo<float> motion(25, 0.04f), change(0, 0.02f, 0.1f), steer(0, 0.02f, 0.02f);
  CrtSrand(11);
  CrtRandom mirror(11);
  const float length = UnitDraw(mirror) * 25 + 75;
  // The mirror has its own state, so the global generator is seeded again for each use. The lambda
  // discards the length's draw to leave the angle's draw next.
  CrtSrand(11);
  const Vec3 expected = [&] {
    CrtRand();  // the length
    return RandomDirectionZ(length, 0, 360);
  }();
  CrtSrand(11);
  const WandererSettings settings{&region, &motion, &change, &steer};
  IPR_Brownian b(&settings);
  EXPECT_NEAR(b.velocity.x, expected.x, 1e-4f);
  EXPECT_NEAR(b.velocity.y, expected.y, 1e-4f);
  EXPECT_NEAR(Length(b.velocity), length, 1e-3f);
  mirror.Next();  // the angle
  // The timer is drawn between half and one and a half intervals, here 5 to 15 seconds, after the
  // draws for length and angle.
  const float interval = 1 / 0.1f;
  EXPECT_NEAR(b.change_timer, UnitDraw(mirror) * (1.5f * interval - 0.5f * interval) + 0.5f * interval, 1e-4f);
  EXPECT_TRUE(b.inside);
}

TEST(Brownian, AWandererOutsideTurnsBackToTheCentreWithinTheSteerTime) {
  MediaQuad region;
  region.SetCentered(200, 200, {0, 0, 0});
  UINTSclaleTo<float> motion(25, 0.04f), change(0, 0.02f, 0.1f), steer(15, 0.02f, 0.02f);  // 1.0, 0.32 s
  CrtSrand(5);
  const WandererSettings settings{&region, &motion, &change, &steer};
  IPR_Brownian b(&settings);
  b.velocity = {100, 0, 0};  // heading further out
  b.change_timer = 100;      // no course change in this test
  Particle p;
  p.position = {150, 0, 0};
  p.AddRoutine(b);
  p.Step(0.01f);
  // Step changes the routine held in the list; the local one keeps its starting values.
  const IPR_Brownian& after = std::get<IPR_Brownian>(p.routines[0]);
  EXPECT_FALSE(after.inside);
  // Aimed at the centre at 100 pixels per second, reached after the steer time.
  EXPECT_NEAR(after.acceleration.x, (-100.0f - 100.0f) / 0.32f, 1e-2f);
  // Together 0.4 seconds, longer than the steer time of 0.32. The particle is still outside the
  // region then, so it must hold its homeward course without steering again.
  for (int i = 0; i < 40; ++i) p.Step(0.01f);
  const IPR_Brownian& turned = std::get<IPR_Brownian>(p.routines[0]);
  EXPECT_LT(turned.velocity.x, -90.0f);  // about -100: heading home
  EXPECT_LT(Length(turned.acceleration), 1.0f);  // done turning
}

TEST(Brownian, TheSteeringLastsTheSteerTimeWhateverTheFrameStep) {
  MediaQuad region;
  region.SetCentered(200, 200, {0, 0, 0});
  UINTSclaleTo<float> motion(25, 0.04f), change(0, 0.02f, 0.1f), steer(0, 0.02f, 0.02f);  // 0.02 s
  // Steps both shorter and longer than the steer time. Unless a long step is split at its end, 0.2
  // seconds at -200 / 0.02 would change the velocity by -2000 instead of -200.
  for (float dt : {0.005f, 0.016f, 0.05f, 0.2f}) {
    CrtSrand(5);
    const WandererSettings settings{&region, &motion, &change, &steer};
    IPR_Brownian b(&settings);
    b.velocity = {100, 0, 0};
    b.change_timer = 100;
    Particle p;
    p.position = {150, 0, 0};  // outside, heading further out
    p.AddRoutine(b);
    for (int i = 0; i < 10; ++i) p.Step(dt);
    const IPR_Brownian& after = std::get<IPR_Brownian>(p.routines[0]);
    // 100 pixels a second towards the centre, reached after the steer time.
    EXPECT_NEAR(after.velocity.x, -100, 1e-2f) << dt;
    // Any acceleration left over would bend the course further in later steps.
    EXPECT_EQ(after.acceleration, Vec3{}) << dt;
  }
}

TEST(Conditions, AnEmptyOrIsNeverTrue) {
  Particle p;
  // With no conditions to hold, the result must be false, or an empty set would trigger its action
  // on every particle.
  EXPECT_FALSE(PRC_OR().Test(0, p));
}

TEST(Conditions, CrossQuadIsTrueJustOutsideEachEdgeOfAUnitSquare) {
  MediaQuad unit;
  unit.SetCentered(1, 1, {0.5f, 0.5f, 0});
  // Holds one condition for each edge and is true as soon as one of them is, so a point beyond a
  // single edge counts as outside.
  const PRC_CrossQuad outside(unit);
  EXPECT_EQ(outside.size(), 4u);
  struct Case {
    float x, y;
    bool out;
  } cases[] = {{0.5f, 0.5f, false}, {0.5f, -0.01f, true}, {1.01f, 0.5f, true},
               {0.5f, 1.01f, true}, {-0.01f, 0.5f, true}, {0.99f, 0.99f, false}};
  for (const Case& c : cases) {
    Particle p;
    p.position = {c.x, c.y, 0};
    EXPECT_EQ(outside.Test(0, p), c.out) << c.x << ", " << c.y;
  }
}

TEST(Conditions, CrossLineIsTheSideOfTheLine) {
  // The order of the two points decides which side is true; swapping them would swap the results
  // below.
  const PRC_CrossLine line = PRC_CrossLine::Through({0, 0, 0}, {10, 0, 0});
  Particle above, below;
  above.position = {5, -1, 0};
  below.position = {5, 1, 0};
  EXPECT_TRUE(line.Test(0, above));
  EXPECT_FALSE(line.Test(0, below));
}

TEST(Interaction, TheActionDecidesWhenTheConditionHolds) {
  MediaQuad unit;
  unit.SetCentered(10, 10, {0, 0, 0});
  IPR_InteractionRoutine die{KL_SafePtr<RoutineCondition>(new PRC_CrossQuad(unit)),
                             KL_SafePtr<RoutineAction>(new PRA_Die)};
  Particle inside, outside;
  outside.position = {20, 0, 0};
  inside.AddRoutine(die);
  outside.AddRoutine(die);
  // The quad reaches from -5 to 5. While the condition is false the action is not asked and the
  // particle lives on; otherwise the action's false becomes the result of the step.
  EXPECT_TRUE(inside.Step(0.1f));
  EXPECT_FALSE(outside.Step(0.1f));
}

TEST(Interaction, RainInteractionSparesALandingDrop) {
  MediaQuad unit;
  unit.SetCentered(10, 10, {0, 0, 0});
  IPR_RainInteractionRoutine pane{KL_SafePtr<RoutineCondition>(new PRC_CrossQuad(unit)),
                                  KL_SafePtr<RoutineAction>(new PRA_Die)};
  Particle p;
  // Well outside the quad, and no routine moves it, so the landing flag alone makes the two steps
  // differ.
  p.position = {0, -50, 0};
  p.Set(kRainLanding);
  p.AddRoutine(pane);
  EXPECT_TRUE(p.Step(0.1f));
  p.Clear(kRainLanding);
  EXPECT_FALSE(p.Step(0.1f));
}

TEST(RainFall, ClosesInOnItsTargetAndEndsTheLandingOnceItsTimeIsUsedUp) {
  Particle p;
  p.position = {0, -30, 0};
  p.AlphaFactor() = 0;
  p.Set(kRainLanding);
  p.AddRoutine(IPR_RainFall{{0, 0, 0}, 0.15f});
  p.Step(0.075f);  // half the time: half the way, half the alpha
  EXPECT_NEAR(p.position.y, -15.0f, 1e-4f);
  EXPECT_NEAR(p.AlphaFactor(), 0.5f, 1e-6f);
  EXPECT_TRUE(p.Has(kRainLanding));
  p.Step(0.0749f);  // almost all of the rest
  // 0.0749 of the remaining 0.075 seconds covers 99.87 % of the remaining 15 units, which leaves
  // about 0.02.
  EXPECT_NEAR(p.position.y, 0.0f, 0.05f);
  EXPECT_NEAR(p.AlphaFactor(), 1.0f, 0.005f);
  EXPECT_TRUE(p.Has(kRainLanding));
  const float y = p.position.y;
  p.Step(0.01f);  // a step that uses up the time only ends the landing
  EXPECT_FLOAT_EQ(p.position.y, y);
  EXPECT_FALSE(p.Has(kRainLanding));
  // The ending step sets alpha to full, although it leaves the position just short of the target.
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 1);
}

TEST(RainFall, AMergingDropKeepsTheAlphaItFadesTo) {
  Particle p;
  p.AlphaFactor() = 0.4f;
  p.Set(kRainMerging);
  // With no time to use up, the first step already ends the fall. For a merging drop that must not
  // set alpha to 1, as its merge is fading it out.
  p.AddRoutine(IPR_RainFall{{0, 0, 0}, 0});
  p.Step(0.05f);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 0.4f);
}

TEST(RainDynamic, DrawsItsDragAndSwitchTimeAtConstruction) {
  CrtSrand(9);
  CrtRandom mirror(9);
  IPR_RainDynamic d({0, 50, 0});
  // The drag, from 1 to 20, is drawn before the switch time, from 0.1 to 1.
  EXPECT_FLOAT_EQ(d.drag, UnitDraw(mirror) * 19 + 1);
  EXPECT_FLOAT_EQ(d.switch_time, UnitDraw(mirror) * 0.9f + 0.1f);
  EXPECT_FLOAT_EQ(d.clock, 0);
}

TEST(RainDynamic, OnlyARunningDropThatIsNeitherMergingNorLandingMoves) {
  for (uint32_t flags : {0u, kRainRunning | kRainMerging, kRainRunning | kRainLanding}) {
    Particle p;
    p.flags = flags;
    IPR_RainDynamic d({0, 50, 0});
    p.AddRoutine(d);
    p.Step(0.1f);
    // The pull of 50 would show up here if the routine had acted.
    EXPECT_EQ(p.acceleration, Vec3{}) << flags;
  }
}

TEST(RainDynamic, HeavyDropsFallFreelyLightOnesAreHeldByTheDrag) {
  struct Case {
    float size;
    Vec3 velocity;
    Vec3 expected_acceleration;
    bool stopped;
  };
  const float drag = 4;
  // The drag is divided by the cube of the size: 10 x 4 / 0.512 = 78.125, so the light drop gets
  // 50 - 78.125 = -28.125. Size 1.2 feels only the pull.
  const Case cases[] = {
      {1.2f, {0, 10, 0}, {0, 50, 0}, false},                            // free fall
      {0.8f, {0, 10, 0}, {0, 50 - 10 * drag / (0.8f * 0.8f * 0.8f), 0}, false},  // drag
      {0.8f, {0, -10, 0}, {0, 0, 0}, true},                             // against the pull: held
  };
  for (const Case& c : cases) {
    Particle p;
    p.Set(kRainRunning);
    p.SizeFactor() = c.size;
    p.velocity = c.velocity;
    IPR_RainDynamic d({0, 50, 0});
    d.drag = drag;
    // Far beyond the step, so the drag set above is not replaced by a random one.
    d.switch_time = 100;
    p.AddRoutine(d);
    p.Step(0.1f);
    EXPECT_NEAR(p.acceleration.y, c.expected_acceleration.y, 1e-3f) << c.size;
    EXPECT_EQ(p.velocity == Vec3{}, c.stopped) << c.size;
  }
}

TEST(RainDynamic, ARunningDropLosesMassWhileLargerThanSevenTenths) {
  Particle p;
  p.Set(kRainRunning);
  p.SizeFactor() = 1.2f;
  p.velocity = {0, 100, 0};
  IPR_RainDynamic d({0, 0, 0});
  d.switch_time = 100;
  p.AddRoutine(d);
  p.Step(0.1f);
  // The loss is the distance run times 0.001: 100 x 0.1 x 0.001 = 0.01, leaving 1.19.
  EXPECT_FLOAT_EQ(p.SizeFactor(), 1.2f - 100 * 0.1f * 0.001f);
  p.SizeFactor() = 0.7f;
  p.Step(0.1f);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 0.7f);
}

TEST(RainDynamic, ADropWithNoSizeLeftIsHeldInsteadOfDividingByZero) {
  Particle p;
  p.Set(kRainRunning);
  p.SizeFactor() = 0;
  p.velocity = {0, 10, 0};
  IPR_RainDynamic d({0, 50, 0});
  p.AddRoutine(d);
  // The cube of the size is zero here and would make the drag term infinite, so the routine stops
  // the drop before it divides.
  p.Step(0.1f);
  EXPECT_EQ(p.acceleration, Vec3{});
  EXPECT_EQ(p.velocity, Vec3{});
  EXPECT_TRUE(std::isfinite(p.position.y));
}

TEST(RainDynamic, RedrawsTheDragOnceItsSwitchTimeHasPassed) {
  Particle p;
  p.Set(kRainRunning);
  p.SizeFactor() = 0.9f;
  IPR_RainDynamic d({0, 50, 0});
  d.drag = 100;  // no draw gives that
  d.switch_time = 0.15f;
  p.AddRoutine(d);
  p.Step(0.1f);
  p.Step(0.1f);
  // The clock is compared before the step is added to it, so the second step still saw 0.1, below
  // the switch time of 0.15.
  EXPECT_FLOAT_EQ(std::get<IPR_RainDynamic>(p.routines[0]).drag, 100);
  p.Step(0.1f);  // the clock (0.2) is past the switch time
  const IPR_RainDynamic& after = std::get<IPR_RainDynamic>(p.routines[0]);
  EXPECT_LE(after.drag, 20);
  EXPECT_FLOAT_EQ(after.clock, 0);
}

TEST(RainMerge, SlidesIntoThePartnerThenGrowsItAndStartsItRunning) {
  EngineParticleList list;
  EngineParticle* lower = list.Birth({0, 10, 0});
  EngineParticle* upper = list.Birth({0, 0, 0});
  // The pointers from Birth are used after this call, so appending must not move the particles.
  list.AppendBirths();
  lower->SizeFactor() = 0.8f;
  upper->SizeFactor() = 0.8f;
  lower->matrix = Matrix::RotationZ(0.5f);
  EXPECT_FALSE(PRA_RainMerge().Apply(*upper, ParticleRef(lower)));
  EXPECT_TRUE(upper->Has(kRainMerging));
  ASSERT_EQ(upper->routines.size(), 1u);
  // Half of the merge time of 0.1 seconds, so half the way to the partner and half the alpha.
  EXPECT_TRUE(upper->Step(0.05f));
  EXPECT_NEAR(upper->position.y, 5.0f, 1e-5f);
  EXPECT_NEAR(upper->AlphaFactor(), 0.5f, 1e-6f);
  EXPECT_FALSE(upper->Step(0.06f));  // the merge is complete
  // Volumes add up, not sizes: 0.8 cubed is 0.512, and the size is the cube root of the sum.
  EXPECT_NEAR(lower->SizeFactor(), std::cbrt(2 * 0.512f), 1e-6f);  // about 1.008
  EXPECT_GT(lower->SizeFactor(), 1.0f);
  EXPECT_TRUE(lower->Has(kRainRunning));
  // A partner that starts running loses its resting rotation and gets a new texture transform; one
  // that already runs keeps its image, as the next test shows.
  EXPECT_TRUE(lower->matrix.IsIdentity());
  EXPECT_FLOAT_EQ(lower->tex[0], 0.5f);
  EXPECT_FLOAT_EQ(lower->tex[2], 0);
}

TEST(RainMerge, APartnerAlreadyRunningStillGrowsAndTheMergingDropEnds) {
  Particle lower, upper;
  lower.Set(kRainRunning);
  lower.SizeFactor() = 1.2f;
  lower.SetTexTransform(0.5f, 0.5f, 0.5f, 0.5f);
  upper.SizeFactor() = 1.2f;
  upper.AddRoutine(IPR_RainMerge{ParticleRef(&lower), 0.1f});
  EXPECT_FALSE(upper.Step(0.2f));
  // The cube root of 2 x 1.728 would be about 1.51.
  EXPECT_FLOAT_EQ(lower.SizeFactor(), 1.3f);  // capped
  EXPECT_FLOAT_EQ(lower.tex[2], 0.5f);        // its image stays
}

TEST(RainMerge, NoMergeWhileEitherDropIsMergingOrLanding) {
  Particle a, b;
  const PRA_RainMerge merge;
  a.Set(kRainLanding);
  EXPECT_FALSE(merge.Apply(a, ParticleRef(&b)));
  a.flags = 0;
  b.Set(kRainMerging);
  // A partner that is busy gives true, while a landing drop gives false, as does a merge that
  // really starts. The result alone does not tell whether a merge began.
  EXPECT_TRUE(merge.Apply(a, ParticleRef(&b)));
  EXPECT_TRUE(a.routines.empty());
}

}  // namespace
}  // namespace zv::test
