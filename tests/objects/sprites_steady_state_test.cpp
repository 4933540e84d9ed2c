// Steady-state frames of the sprite objects allocate nothing: every operator new of this
// program is counted while the frames run (sprites re-placed, flows wrapping round, bolts
// reshaped, strips and texture frames stepping).
#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include "document/crt_random.h"
#include "objects/sprites/core/discharge_fx.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/sprites/core/explosion.h"
#include "objects/sprites/core/flow_sprites.h"
#include "objects/sprites/core/placed_sprites.h"
#include "objects/sprites/core/sprite_array_frame.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

template <class Description>
long AllocationsOfSteadyFrames(Description& d) {
  ScopedViewSize view(800, 600);
  CrtSrand(3);
  d.count.Set(50);
  d.size.Set(30);
  d.pulse_rate = 2;
  d.animated_strip = true;
  d.frame_count = 4;
  d.frame_rate = 12;
  MemorySpriteQuads quads;
  SpriteArrayFrame frame(d, quads, 1.0f);
  const std::vector<float> delays{0.1f, 0.2f};
  SpriteTextureLayout layout;
  layout.delays = &delays;
  float t = 0;
  auto step = [&] {
    t += 1.0f / 30;
    if constexpr (requires { d.FrameHook(); }) d.FrameHook();
    frame.Move(t, layout);
  };
  for (int i = 0; i < 60; ++i) step();  // warm
  AllocationCounter counting;
  for (int i = 0; i < 300; ++i) step();
  return counting.Count();
}

TEST(SpriteSteadyState, DriftingFlowingAndPlacedFramesAllocateNothing) {
  KL_FishConstructor fish;
  EXPECT_EQ(AllocationsOfSteadyFrames(fish), 0);
  KL_GhostConstructor ghost;
  EXPECT_EQ(AllocationsOfSteadyFrames(ghost), 0);
  KL_LightingConstructor flash;
  EXPECT_EQ(AllocationsOfSteadyFrames(flash), 0);
  KL_FlowConstructor flow;
  flow.flow_speed = 900;  // fast: sprites leave and come back all the time
  EXPECT_EQ(AllocationsOfSteadyFrames(flow), 0);
  KL_RainConstructor rain;
  EXPECT_EQ(AllocationsOfSteadyFrames(rain), 0);
  KL_DischargeConstructor discharge;
  EXPECT_EQ(AllocationsOfSteadyFrames(discharge), 0);
}

TEST(SpriteSteadyState, BoltsAndExplosionsAllocateNothing) {
  KL_DischargeFXConstructor bolt;
  bolt.end_point.Set({700, 500, 0});
  EXPECT_EQ(AllocationsOfSteadyFrames(bolt), 0);
  KL_ExplosionConstructor boom;
  boom.LoadResources();
  EXPECT_EQ(AllocationsOfSteadyFrames(boom), 0);
}

}  // namespace
}  // namespace zv::test
