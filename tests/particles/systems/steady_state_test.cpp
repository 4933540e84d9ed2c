// Steady-state frames of the engine-family systems allocate nothing: births reuse the
// storage of dead particles, the parts have room, the collision pass sorts in place. Every
// operator new of this program is counted while the frames run.
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "particles/systems/core/burst_systems.h"
#include "particles/systems/core/particle_path.h"
#include "particles/systems/core/rain_on_glass.h"
#include "particles/systems/core/splash_systems.h"
#include "particles/systems/core/through_space.h"
#include "particles/systems/core/wanderers.h"
#include "support/allocation_counter.h"

namespace zv::test {
namespace {

// Every other test here expects a count of 0, which a counter that saw nothing would also give.
// This one shows that a single new is counted as exactly 1.
TEST(SteadyState, TheCounterSeesAnAllocation) {
  AllocationCounter counting;
  auto* value = new int(7);
  // The count is taken before the expectation runs, so nothing the test framework allocates can
  // get into it.
  const long seen = counting.Count();
  delete value;
  EXPECT_EQ(seen, 1);
}

// Warms the system up (its particle count levels off), then counts 300 frames.
long AllocationsOfSteadyFrames(MRV_ParticleSystemCtrl& system, TestMech& mech) {
  system.AttachMech(&mech);
  system.Reset();
  float t = 0;
  // 1200 frames of 1/60 s are 20 seconds of show. Containers grow to their working size here, and
  // those allocations are allowed. The time is never set back, so the counted frames carry on from
  // the last warm-up frame without a jump.
  for (int frame = 0; frame < 1200; ++frame) system.Update(t += 1.0f / 60);
  // The counter has to start after the warm-up and be read while it is still in scope. Started any
  // earlier, it would report the first growth of the particle storage as a steady-frame
  // allocation.
  AllocationCounter counting;
  for (int frame = 0; frame < 300; ++frame) system.Update(t += 1.0f / 60);
  return counting.Count();
}

TEST(SteadyState, AFountainsBirthsAndDeaths) {
  TestMech mech;
  MRV_FontainPtclSys f;
  f.emitter.point.Set({400, 500, 0});
  f.rate.rate.Set(1000);  // 200 a second
  f.burst_speed.Set(50);
  f.distance.Set(300);
  f.sector.Set(90);
  f.sector.spread.Set(30);
  f.properties.orientation.Set(2);
  f.properties.spin_speed.Set(20);
  f.properties.fade_in_until.Set(10);
  f.properties.fade_out_from.Set(60);
  EXPECT_EQ(AllocationsOfSteadyFrames(f, mech), 0);
  // A system that emits nothing also allocates nothing, so each test checks its population as
  // well. At 200 births a second, more than 200 live particles means over a second's worth of
  // births is alive at once.
  EXPECT_GT(f.particles.size(), 200u);
}

TEST(SteadyState, RainMergingAndRunningDown) {
  TestMech mech;
  KL_RainOnGlass r;
  r.pane.area.SetCentered(800, 600, {400, 300, 0});
  r.properties.size.Set(12);
  r.gravity.Set(300);
  r.direction.Set(270);
  r.rate.rate.Set(300);
  EXPECT_EQ(AllocationsOfSteadyFrames(r, mech), 0);
  EXPECT_GT(r.particles.size(), 100u);
}

TEST(SteadyState, FirefliesAndTheirTrails) {
  TestMech mech;
  MRV_Firefly f;
  f.region.area.SetCentered(600, 400, {400, 300, 0});
  f.count.Set(20);
  f.motion.Set(25);
  f.tracer.lifetime.Set(80);
  f.tracer.rate.rate.Set(100);
  f.tracer.spread.Set(50);
  EXPECT_EQ(AllocationsOfSteadyFrames(f, mech), 0);
  // The trail is checked rather than the 20 fireflies, because it is the trail's particles that
  // are born and die all the time.
  EXPECT_GT(f.tracer.trail.size(), 100u);
}

TEST(SteadyState, AStreamAlongAWobblingPath) {
  TestMech mech;
  MRV_ParticlePath p;
  p.path.AddPoint({0, 300, 0}, nullptr);
  p.path.AddPoint({400, 100, 0}, nullptr);
  p.path.AddPoint({800, 300, 0}, nullptr);
  p.path_speed.Set(200);
  p.rate.rate.Set(500);
  p.width.Set(60);
  p.wobble_mode.Set(1);
  p.wobble_frequency.Set(50);
  EXPECT_EQ(AllocationsOfSteadyFrames(p, mech), 0);
  EXPECT_GT(p.particles.size(), 100u);
}

TEST(SteadyState, ACloudThroughSpace) {
  TestMech mech;
  MRV_ThroughSpaceCtrl s;
  s.emitter.area.SetCentered(800, 600, {400, 300, 0});
  s.vanishing_point.Set({400, 300, 0});
  s.space_speed.Set(100);
  s.rate.rate.Set(500);
  s.properties.size.Set(8);
  EXPECT_EQ(AllocationsOfSteadyFrames(s, mech), 0);
  EXPECT_GT(s.particles.size(), 400u);
}

TEST(SteadyState, FogDrifting) {
  TestMech mech;
  KL_PtclFog fog;
  fog.area_emitter.area.SetCentered(800, 200, {400, 500, 0});
  fog.rate.rate.Set(2000);  // 20 a second at the fog's scale
  fog.lifetime.Set(400);
  fog.motion_speed.Set(2000);
  fog.motion.spread.Set(30);
  EXPECT_EQ(AllocationsOfSteadyFrames(fog, mech), 0);
  // At 20 births a second, more than 50 live particles are over 2.5 seconds' worth of births.
  EXPECT_GT(fog.particles.size(), 50u);
}

}  // namespace
}  // namespace zv::test
