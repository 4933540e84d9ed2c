// Steady-state frames of the generators allocate nothing: every operator new of this
// program is counted while the frames run.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include "document/crt_random.h"
#include "particles/core/air_brush.h"

namespace zv::test {
namespace {

// Guards the other cases here and in the engine and show tests: the counter must see
// allocations, or "allocates nothing" would prove nothing.
TEST(SteadyState, TheCounterSeesAnAllocation) {
  AllocationCounter counting;
  auto* value = new int(7);
  const long seen = counting.Count();
  delete value;
  EXPECT_EQ(seen, 1);
}

// Births every frame from a moving emitter, deaths after a second.
class BirthingGenerator final : public KL_TexParticleGenerator {
 public:
  KL_ParticleGenerator* Clone() const override { return new BirthingGenerator(*this); }
  void Write(WriteContext&) const override {}
  void Update(float t, QuadLayers* layers) override {
    emitters.front().position.x = t * 10;
    Births(t);
    KL_ParticleGenerator::Update(t, layers);
  }
};

TEST(SteadyState, BirthsReuseTheStorageOfDeadParticles) {
  CrtSrand(1);
  BirthingGenerator g;
  g.rate.Set(200);
  g.emit.Set(1);
  g.lifetime.Set(1);
  g.speed.Set(50);
  g.emitters.Append({0, 0, 0});
  float t = 0;
  for (int frame = 0; frame < 200; ++frame) g.Update(t += 1.0f / 60, nullptr);  // warm: births = deaths
  ASSERT_GT(g.particles.size(), 150u);
  AllocationCounter counting;
  for (int frame = 0; frame < 300; ++frame) g.Update(t += 1.0f / 60, nullptr);
  EXPECT_EQ(counting.Count(), 0);
}

TEST(SteadyState, StarsAndBlingFramesAllocateNothing) {
  KL_TwinklingStars stars;
  KL_Bling bling;
  bling.flash_speed.Set(50);
  bling.rise_time.Set(20);
  bling.fall_time.Set(30);
  for (int i = 0; i < 1000; ++i) {
    stars.AddPoint({static_cast<float>(i), 0, 0});
    bling.AddPoint({static_cast<float>(i), 0, 0});
  }
  MemoryQuadLayers star_layers, bling_layers;
  stars.PrepareRuntime(&star_layers);
  bling.PrepareRuntime(&bling_layers);
  float t = 0;
  for (int frame = 0; frame < 5; ++frame) {
    t += 1.0f / 60;
    stars.Update(t, &star_layers);
    bling.Update(t, &bling_layers);
  }
  AllocationCounter counting;
  for (int frame = 0; frame < 200; ++frame) {  // flashes restart many times meanwhile
    t += 1.0f / 60;
    stars.Update(t, &star_layers);
    bling.Update(t, &bling_layers);
  }
  EXPECT_EQ(counting.Count(), 0);
}

}  // namespace
}  // namespace zv::test
