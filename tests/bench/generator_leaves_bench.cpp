// Per-frame CPU cost of each generator leaf at about 10 000 particles (or points, sprites,
// rays, bolt points) where that applies: the clocks, births, processes and walks of one
// frame and its quads rebuilt into memory. Run from an unsanitized tree (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include "document/crt_random.h"
#include "particles/core/aurora.h"
#include "particles/core/falling_stars.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "particles/core/radial_rays.h"
#include "particles/core/smoke.h"
#include "particles/core/sprite_animations.h"

namespace zv {
namespace {

// The amount of work aimed at. Aurora and the wandering sprites use it directly; the other
// benchmarks get their amount from their own rates and counts.
constexpr int kCount = 10000;

// Frames until the generator holds its steady count, then the timed frames.
void Run(benchmark::State& state, KL_ParticleGenerator& g, int warm, size_t (*count)(const KL_ParticleGenerator&)) {
  // The same seed before each run repeats the same random sequence, which keeps timings
  // comparable.
  CrtSrand(1);
  MemoryQuadLayers layers;
  g.PrepareRuntime(&layers);
  float t = 0;
  // The clock moves 1/60 second a frame and runs on into the timed loop, so the generator sees no
  // jump in time between warm-up and measurement.
  for (int frame = 0; frame < warm; ++frame) g.Update(t += 1.0f / 60, &layers);
  for (auto _ : state) {
    g.Update(t += 1.0f / 60, &layers);
    // Uses the rebuilt quads, so that the compiler cannot drop the work that made them.
    benchmark::DoNotOptimize(layers.Rects(0).data());
  }
  // Counted after the loop, so counting costs no measured time and the figure is that of the last
  // frame. A count function may cast g to a leaf class only because each benchmark passes its own
  // matching generator.
  state.counters["particles"] = static_cast<double>(count(g));
}

size_t Births(const KL_ParticleGenerator& g) { return g.emitters.size() + g.particles.size(); }

void BM_Aurora(benchmark::State& state) {
  KL_Aurora aurora;
  aurora.brush_size.Set(12);
  aurora.height.Set(60);
  for (auto* s : {&aurora.stretch_speed, &aurora.glow_speed, &aurora.sway_speed}) s->Set(30);
  aurora.stretch_amount.Set(40);
  aurora.glow_amount.Set(50);
  aurora.sway_amount.Set(20);
  for (int i = 0; i < kCount; ++i) {
    // The x positions wrap at 1920: point 1919 lies at 1919 and point 1920 at 0 again, so the
    // 10000 points cross the width a little over five times.
    aurora.AddPoint({static_cast<float>(i % 1920), 200, 0});
    // Life values run from 0 to 99.99, so the points do not all start at the same one.
    aurora.points.back().channels[kChLife] = static_cast<float>(i) * 0.01f;
  }
  // The points were added by hand, so one warm-up frame is enough.
  Run(state, aurora, 1, [](const KL_ParticleGenerator& g) { return static_cast<const KL_Aurora&>(g).points.size(); });
}
BENCHMARK(BM_Aurora)->Unit(benchmark::kMicrosecond);

void BM_FallingStars(benchmark::State& state) {
  KL_FallingStars stars;
  stars.region.SetCentered(1920, 500, {960, 250, 0});
  stars.star_speed.Set(40);
  stars.star_rate.Set(1000);  // 20 stars a second
  stars.visible_time.Set(100);
  stars.fade_in_time.Set(30);
  stars.fade_out_time.Set(30);
  stars.emit.Set(1);
  stars.rate.Set(420);  // 840 trail particles a second per star
  stars.lifetime.Set(60);
  // 300 warm-up frames are 5 seconds, in which 20 stars a second come to about 100 births.
  Run(state, stars, 300, Births);
}
BENCHMARK(BM_FallingStars)->Unit(benchmark::kMicrosecond);

void BM_Fireworks(benchmark::State& state) {
  KL_FireworkSimple fireworks;
  fireworks.rocket_count.Set(40);
  fireworks.launch_speed.Set(50);
  fireworks.origin_speed.Set(50);
  fireworks.emit.Set(1);
  // With 40 rockets this comes to about 13640 sparks a second.
  fireworks.rate.Set(170);  // 341 sparks a second per rocket
  fireworks.lifetime.Set(100);
  fireworks.speed.Set(30);
  Run(state, fireworks, 300, Births);
}
BENCHMARK(BM_Fireworks)->Unit(benchmark::kMicrosecond);

void BM_Smoke(benchmark::State& state) {
  KL_Smoke smoke;
  smoke.element_life.Set(250);  // 10 s
  smoke.element_rate.Set(1000);
  smoke.origin_speed.Set(50);
  // 700 frames are about 11.7 seconds, longer than the 10 second life, so the first elements have
  // expired before timing starts.
  Run(state, smoke, 700, [](const KL_ParticleGenerator& g) { return static_cast<const KL_Smoke&>(g).elements.size(); });
}
BENCHMARK(BM_Smoke)->Unit(benchmark::kMicrosecond);

void BM_LightningFlicker(benchmark::State& state) {
  KL_LightningGN bolt;
  bolt.end.Set({400, 700, 0});
  bolt.detail.Set(10);
  bolt.branches.Set(8);
  bolt.sub_branches.Set(6);
  bolt.twigs.Set(6);
  bolt.core_width.Set(4);
  bolt.flicker.Set(40);
  // A bolt keeps no particle list to measure, so its segments and bolts are added up as the count.
  Run(state, bolt, 1, [](const KL_ParticleGenerator& g) {
    uint32_t segments = 0, bolts = 0;
    static_cast<const KL_LightningGN&>(g).CountBolt(&segments, &bolts);
    return static_cast<size_t>(segments + bolts);
  });
}
BENCHMARK(BM_LightningFlicker)->Unit(benchmark::kMicrosecond);

void BM_LightningNewBolt(benchmark::State& state) {
  KL_LightningGN bolt;
  bolt.end.Set({400, 700, 0});
  bolt.detail.Set(10);
  bolt.branches.Set(8);
  bolt.sub_branches.Set(6);
  bolt.twigs.Set(6);
  for (auto _ : state) {
    // Calls GenerateBolt directly instead of going through Run, so the time covers building the
    // bolt without a frame update or quads, and no particle counter is reported.
    bolt.GenerateBolt();
    benchmark::DoNotOptimize(bolt.points.data());
  }
}
BENCHMARK(BM_LightningNewBolt)->Unit(benchmark::kMicrosecond);

void BM_RadialRays(benchmark::State& state) {
  KL_RadialRays rays;
  rays.ray_count.Set(KL_RadialRays::kMaxRays);
  rays.ray_length.Set(600);
  rays.ray_width.Set(30);
  rays.random.Set(1);
  rays.turn_speed.Set(10);
  Run(state, rays, 1, [](const KL_ParticleGenerator& g) {
    // The number of rays is a setting, here kMaxRays, so the counter reports that rather than
    // kCount.
    return static_cast<size_t>(static_cast<const KL_RadialRays&>(g).ray_count.Get());
  });
}
BENCHMARK(BM_RadialRays)->Unit(benchmark::kMicrosecond);

void BM_WanderingSprites(benchmark::State& state) {
  KL_BrownAnimation brown;
  brown.region.SetCentered(1920, 1080, {960, 540, 0});
  brown.count.Set(kCount);
  brown.motion.Set(25);
  brown.size.Set(50);
  // Each sprite is counted as one emitter, so particles are left out, unlike in Births.
  Run(state, brown, 2, [](const KL_ParticleGenerator& g) { return g.emitters.size(); });
}
BENCHMARK(BM_WanderingSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
