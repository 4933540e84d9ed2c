// Bursts, fountains, splashes, sprays and their presets: counts, births and resets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_support.h"
#include "particles/systems/core/burst_systems.h"
#include "particles/systems/core/splash_systems.h"

namespace zv::test {
namespace {

// Runs burst, fountain, splash and spray systems against a test mech and checks how many particles
// are born, where they start and how they fly. Running attaches the mech before a test touches the
// system, and declares it first so that it outlives the system. Update takes the running time, not
// a step, so loops carry t forward; Emit takes the step and is called directly where a test wants
// births in their first state. Bursts count what they have released, and a Reset or a hidden time
// line clears that count so they can fire again.
template <class T>
struct Running {
  Running() { system.AttachMech(&mech); }
  TestMech mech;
  T system;
};

// Also serves the fountain and the fire. At 200 pixels a second the 400 pixels last 2 s, and the
// sector covers 90 degrees plus or minus 20. Tests change single settings after this call.
void BurstSetUp(MRV_BurstPtclSys& b) {
  b.emitter.point.Set({400, 300, 0});
  b.count.Set(100);
  b.burst_speed.Set(50);  // 200 pixels a second
  b.distance.Set(400);    // two seconds
  b.sector.Set(90);
  b.sector.spread.Set(40);
}

TEST(Burst, AContinuousTimeLineReleasesTheWholeCountInTheFirstStepStaggered) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  r.system.Update(0.1f);
  ASSERT_EQ(r.system.particles.size(), 100u);
  EXPECT_EQ(r.mech.parts.QuadCount(0), 100u);
  int i = 0;
  for (const EngineParticle& p : r.system.particles) {
    // Births are spread across the step of 0.1 s: ages run 0, 0.001, 0.002 up to 0.099 in list
    // order.
    EXPECT_NEAR(p.Age(), static_cast<float>(i) * 0.1f / 100, 1e-6f) << i;
    ++i;
  }
  r.system.Update(0.2f);
  EXPECT_EQ(r.system.particles.size(), 100u);  // no second burst
}

TEST(Burst, ParticlesLeaveThePointInsideTheSectorAtTheSpeedWithGravity) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  r.system.radius.Set(30);
  r.system.gravity.Set(10);  // 50 down the screen
  r.system.Emit(0);
  for (const EngineParticle& p : r.system.particles) {
    EXPECT_NEAR(Length(p.velocity), 200, 1e-2f);
    const float degrees = std::atan2(-p.velocity.y, p.velocity.x) * 180 / kPi;
    EXPECT_GE(degrees, 70 - 1e-2f);
    EXPECT_LE(degrees, 110 + 1e-2f);
    // Started up to the radius out along its direction.
    const Vec3 off = p.position - Vec3{400, 300, 0};
    EXPECT_LE(Length(off), 30 + 1e-3f);
    // A cross product of zero means that the offset is parallel to the velocity.
    EXPECT_NEAR(off.x * p.velocity.y - off.y * p.velocity.x, 0, 1e-1f);
    EXPECT_EQ(p.acceleration, (Vec3{0, 50, 0}));
    EXPECT_FLOAT_EQ(p.AlphaFactor(), 0);
    EXPECT_FLOAT_EQ(std::get<IPR_ConstantAge>(p.routines[1]).lifetime, 2.0f);
    EXPECT_TRUE(std::holds_alternative<IPR_Kinematic>(p.routines[0]));
  }
  r.system.invert_gravity.Set(1);
  // Without the reset the burst would count as released, and front() would still be a particle
  // with the old gravity.
  r.system.Reset();
  r.system.Emit(0);
  EXPECT_EQ(r.system.particles.front().acceleration, (Vec3{0, -50, 0}));
}

TEST(Burst, AimedParticlesFlyFromADiscThroughTheFocus) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  r.system.aimed.Set(1);
  r.system.radius.Set(50);
  r.system.sector.Set(0);  // to the right
  r.system.sector.spread.Set(90);
  r.system.Emit(0);
  // The focus lies radius / sin(half the spread) ahead. Seen from there the disc's edge is at 45
  // degrees, so flying through it keeps the directions inside the spread of 90.
  const Vec3 focus{400 + 50 / std::sin(kPi / 4), 300, 0};  // about 70.7 ahead
  for (const EngineParticle& p : r.system.particles) {
    EXPECT_LE(Length(p.position - Vec3{400, 300, 0}), 50 + 1e-3f);
    const Vec3 toFocus = Normalize(focus - p.position);
    EXPECT_NEAR(p.velocity.x / 200, toFocus.x, 1e-4f);
    EXPECT_NEAR(p.velocity.y / 200, toFocus.y, 1e-4f);
  }
}

TEST(Burst, AimedWithoutSpreadFliesParallelFromTheDisc) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  r.system.aimed.Set(1);
  r.system.radius.Set(50);
  // The sine of half this spread is zero, which leaves the focus at no finite distance, so the
  // particles keep the sector's own direction.
  r.system.sector.spread.Set(0);
  r.system.Emit(0);
  for (const EngineParticle& p : r.system.particles) {
    EXPECT_NEAR(p.velocity.x, 0, 1e-3f);
    EXPECT_NEAR(p.velocity.y, -200, 1e-3f);  // 90 degrees: up the screen
  }
}

TEST(Burst, AFadeInReleasesInProportionAndAHiddenTimeLineFiresAgain) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  MRV_Timing& line = *r.system.timing.TimeLine();
  line.state = kFadingIn;
  line.value = 0.3f;
  r.system.Emit(0.1f);
  EXPECT_EQ(r.system.particles.size(), 30u);
  line.value = 1.0f;
  r.system.Emit(0.1f);
  EXPECT_EQ(r.system.particles.size(), 100u);
  line.state = kHidden;
  line.value = 0;
  r.system.Emit(0.1f);
  EXPECT_EQ(r.system.emitted, 0);
  line.state = kShown;
  line.value = 1;
  r.system.Emit(0.1f);
  // The first 100 are still in the list, and the restarted burst adds another 100.
  EXPECT_EQ(r.system.particles.size(), 200u);
}

TEST(Burst, AResetEmptiesTheListWithoutAWarmUp) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  r.system.Update(0.1f);
  r.system.Reset();
  EXPECT_TRUE(r.system.particles.empty());
  EXPECT_EQ(r.system.emitted, 0);
  r.system.Update(0.2f);
  EXPECT_EQ(r.system.particles.size(), 100u);
}

TEST(Burst, ASpeedOfZeroGivesParticlesThatNeverAgeOut) {
  Running<MRV_BurstPtclSys> r;
  BurstSetUp(r.system);
  // The lifetime is distance over speed, which has no finite value here; the ten seconds below are
  // five times the usual lifetime.
  r.system.burst_speed.Set(0);
  r.system.count.Set(3);
  float t = 0;
  for (int i = 0; i < 100; ++i) r.system.Update(t += 0.1f);
  EXPECT_EQ(r.system.particles.size(), 3u);
}

TEST(Fountain, EmitsAtItsRateOverTheTimeLinesProgress) {
  Running<MRV_FontainPtclSys> r;
  BurstSetUp(r.system);
  r.system.rate.rate.Set(50);  // 10 a second
  float t = 0;
  for (int i = 0; i < 10; ++i) r.system.Update(t += 0.1f);
  EXPECT_EQ(r.system.particles.size(), 10u);
  // Half the progress halves the rate: 5 births in the next second. The run stops at 2 s, the
  // particles' lifetime, so the first 10 still count.
  r.system.timing.TimeLine()->value = 0.5f;
  for (int i = 0; i < 10; ++i) r.system.Update(t += 0.1f);
  EXPECT_EQ(r.system.particles.size(), 15u);
}

TEST(Fire, FlamesAccelerateAlongTheirDirection) {
  Running<KL_PtclFire> r;
  BurstSetUp(r.system);
  r.system.gravity.Set(20);  // 100
  r.system.invert_gravity.Set(1);
  r.system.rate.rate.Set(100);
  r.system.Update(0.1f);
  ASSERT_FALSE(r.system.particles.empty());
  const Vec3 a = r.system.particles.front().acceleration;
  // x is near 0 though the sector is 40 degrees wide: the pull follows the middle of the sector.
  EXPECT_NEAR(a.x, 0, 1e-4f);
  EXPECT_NEAR(a.y, -100, 1e-4f);  // up, the way it burns, whatever the inversion
}

// The area spans x 200 to 400 and y 150 to 250. Lifetime 150 means 1.5 s, and the motion speed is
// in pixels a second as stored, unlike the burst speed, which is multiplied by 4.
void SplashSetUp(MRV_SplashPtclSys& s) {
  s.area_emitter.area.SetCentered(200, 100, {300, 200, 0});
  s.count.Set(20);
  s.lifetime.Set(150);
  s.motion.Set(0);
  s.motion.spread.Set(0);
  s.motion_speed.Set(60);
}

TEST(Splash, ReleasesItsCountOnceFromTheAreaWithoutPreStepping) {
  Running<MRV_SplashPtclSys> r;
  SplashSetUp(r.system);
  r.system.Update(0.1f);
  ASSERT_EQ(r.system.particles.size(), 20u);
  for (const EngineParticle& p : r.system.particles) {
    EXPECT_FLOAT_EQ(p.Age(), 0);
    EXPECT_GE(p.position.x, 200);
    EXPECT_LE(p.position.x, 400);
    EXPECT_NEAR(p.velocity.x, 60, 1e-3f);
    EXPECT_NEAR(p.velocity.y, 0, 1e-3f);
    EXPECT_EQ(p.acceleration, Vec3{});
    EXPECT_TRUE(std::holds_alternative<IPR_ConstantAge>(p.routines.front()));
    EXPECT_TRUE(std::holds_alternative<IPR_Kinematic>(p.routines.back()));
  }
  r.system.Update(0.2f);
  EXPECT_EQ(r.system.particles.size(), 20u);
}

TEST(Splash, TheSelectorPicksTheSectorEmitter) {
  Running<MRV_SplashPtclSys> r;
  SplashSetUp(r.system);
  // The area emitter stays set up at x 200 and beyond, so a particle from it would miss the circle
  // around (50, 50).
  r.system.selector.Set(1);
  r.system.sector_emitter.point.Set({50, 50, 0});
  r.system.sector_emitter.radius.Set(10);
  r.system.Update(0.1f);
  for (const EngineParticle& p : r.system.particles) EXPECT_LE(Length(p.position - Vec3{50, 50, 0}), 10 + 1e-3f);
}

TEST(Spray, PreRunsAtAResetSoTheSlideOpensOnAFullSpray) {
  Running<MRV_SprayPtclSys> r;
  SplashSetUp(r.system);
  r.system.rate.rate.Set(100);  // 20 a second, living 1.5 s
  r.system.Reset();
  // 20 births a second living 1.5 s settle at 30; the tolerance covers births and deaths at the
  // step edges.
  EXPECT_NEAR(static_cast<double>(r.system.particles.size()), 30.0, 2.0);
}

TEST(Spray, AnyTimeLineButAContinuousOneStartsEmpty) {
  RegisterParticleSystems();
  Running<KL_PtclFog> r;
  SplashSetUp(r.system);
  r.system.rate.rate.Set(2000);
  r.system.timing.SetKind(kManual);
  r.system.Reset();
  EXPECT_TRUE(r.system.particles.empty());
}

TEST(Fog, WarmsUpForEightySteps) {
  struct CountingFog : KL_PtclFog {
    // Counts the call and forwards it, so the warm-up inside Reset emits as usual.
    void Emit(float dt) override {
      ++emits;
      KL_PtclFog::Emit(dt);
    }
    int emits = 0;
  } fog;
  fog.Reset();
  EXPECT_EQ(fog.emits, 81);
}

TEST(Bokeh, IsASpray) {
  Running<KL_BokehLights> r;
  SplashSetUp(r.system);
  r.system.rate.rate.Set(100);
  r.system.Reset();
  EXPECT_FALSE(r.system.particles.empty());
  EXPECT_FLOAT_EQ(r.system.WarmUpTime(), 5.0f);
}

}  // namespace
}  // namespace zv::test
