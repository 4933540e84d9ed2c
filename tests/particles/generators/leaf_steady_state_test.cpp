// Steady-state frames of the generator leaves allocate nothing: births reuse the storage of
// the dead, and the quads of a steady count reuse their layers (every operator new of this
// program is counted while the frames run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "document/crt_random.h"
#include "leaf_test_support.h"
#include "particles/core/aurora.h"
#include "particles/core/falling_stars.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "particles/core/radial_rays.h"
#include "particles/core/smoke.h"
#include "particles/core/sprite_animations.h"
#include "support/allocation_counter.h"

namespace zv::test {
namespace {

// Frames until the generator is warm, then counted frames.
long CountedAllocations(KL_ParticleGenerator& g, QuadLayers* layers, int warm = 600, int counted = 300) {
  g.PrepareRuntime(layers);
  float t = 0;
  for (int frame = 0; frame < warm; ++frame) g.Update(t += 1.0f / 60, layers);
  AllocationCounter counting;
  for (int frame = 0; frame < counted; ++frame) g.Update(t += 1.0f / 60, layers);
  return counting.Count();
}

TEST(LeafSteadyState, BirthsAndDeathsAllocateNothing) {
  CrtSrand(2);
  KL_FallingStars stars;
  stars.region.SetCentered(800, 300, {400, 150, 0});
  stars.star_speed.Set(25);
  stars.star_rate.Set(250);
  stars.visible_time.Set(50);
  stars.fade_in_time.Set(20);
  stars.fade_out_time.Set(20);
  stars.emit.Set(1);
  stars.rate.Set(30);
  stars.lifetime.Set(50);
  EXPECT_EQ(CountedAllocations(stars, nullptr, 1200), 0);
  EXPECT_FALSE(stars.emitters.empty());
  EXPECT_GT(stars.particles.size(), 20u);

  KL_FireworkSimple fireworks;
  fireworks.rocket_count.Set(6);
  fireworks.launch_speed.Set(40);
  fireworks.origin_speed.Set(50);
  fireworks.emit.Set(1);
  fireworks.rate.Set(20);
  fireworks.lifetime.Set(80);
  fireworks.speed.Set(20);
  EXPECT_EQ(CountedAllocations(fireworks, nullptr), 0);
  EXPECT_GT(fireworks.particles.size(), 100u);

  KL_Smoke smoke;
  smoke.element_life.Set(75);
  smoke.element_rate.Set(12);
  smoke.origin_speed.Set(50);
  EXPECT_EQ(CountedAllocations(smoke, nullptr), 0);
  EXPECT_GT(smoke.elements.size(), 20u);
}

TEST(LeafSteadyState, FramesOfASteadyCountAllocateNothing) {
  KL_Aurora aurora;
  for (int i = 0; i < 400; ++i) aurora.AddPoint({static_cast<float>(i), 100, 0});
  aurora.stretch_speed.Set(30);
  MemoryQuadLayers aurora_layers;
  EXPECT_EQ(CountedAllocations(aurora, &aurora_layers), 0);

  KL_RadialRays rays;
  rays.ray_count.Set(24);
  rays.ray_length.Set(300);
  rays.random.Set(1);
  rays.turn_speed.Set(10);
  MemoryQuadLayers ray_layers;
  EXPECT_EQ(CountedAllocations(rays, &ray_layers), 0);

  KL_LightningGN bolt;
  bolt.end.Set({300, 400, 0});
  bolt.detail.Set(6);
  bolt.branches.Set(4);
  bolt.sub_branches.Set(3);
  bolt.core_width.Set(4);
  MemoryQuadLayers bolt_layers;
  EXPECT_EQ(CountedAllocations(bolt, &bolt_layers), 0);

  KL_BrownAnimation brown;
  brown.region.SetCentered(400, 200, {300, 200, 0});
  brown.count.Set(50);
  brown.motion.Set(25);
  MemoryQuadLayers brown_layers;
  EXPECT_EQ(CountedAllocations(brown, &brown_layers), 0);

  KL_PathAnimtion walker;
  walker.path.AddPoint({0, 0, 0}, nullptr);
  walker.path.AddPoint({300, 100, 0}, nullptr);
  walker.path_speed.Set(50);
  MemoryQuadLayers walker_layers;
  EXPECT_EQ(CountedAllocations(walker, &walker_layers), 0);
}

// Each strike makes a new bolt of another shape (new shape on: drawn from the show's numbers,
// so which branches fork where changes); the bolt's pool and the layers keep their storage.
TEST(LeafSteadyState, LightningStrikesAllocateNothing) {
  CrtSrand(4);
  KL_LightningGN bolt;
  bolt.end.Set({300, 600, 0});
  bolt.detail.Set(7);
  bolt.branches.Set(6);
  bolt.sub_branches.Set(5);
  bolt.twigs.Set(8);
  bolt.branch_length.Set(60);
  bolt.jaggedness.Set(50);
  bolt.core_width.Set(4);
  bolt.glow_width.Set(12);
  bolt.new_shape.Set(1);
  MemoryQuadLayers layers;
  bolt.PrepareRuntime(&layers);
  float t = 0;
  size_t fewest = SIZE_MAX, most = 0;
  auto strikes = [&](int n) {
    for (int strike = 0; strike < n; ++strike) {
      for (int32_t state : {kHidden, kHidden, kFadingIn, kShown, kShown, kFadingOut}) {
        TimeLineAt(bolt, 0.5f, state);
        bolt.Update(t += 1.0f / 60, &layers);
      }
      fewest = std::min(fewest, bolt.points.size());
      most = std::max(most, bolt.points.size());
    }
  };
  strikes(2);
  AllocationCounter counting;
  strikes(200);
  EXPECT_EQ(counting.Count(), 0);
  EXPECT_LT(fewest, most);  // the strikes did make bolts of other sizes
  EXPECT_GT(layers.QuadCount(kCoreLayer), 0u);
}

}  // namespace
}  // namespace zv::test
