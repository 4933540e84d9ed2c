// Per-frame CPU cost of 1 000 sprites of each motion family: the view and sprite clocks,
// every sprite's update and its quad written into memory. Run from an unsanitized tree
// (scripts/bench.sh builds one).
#include <benchmark/benchmark.h>

#include "document/crt_random.h"
#include "objects/sprites/core/discharge_fx.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/sprites/core/flow_sprites.h"
#include "objects/sprites/core/sprite_set.h"
#include "objects/core/view_size.h"

namespace zv {
namespace {

constexpr uint32_t kSprites = 1000;

template <class Description>
void SpriteFrames(benchmark::State& state) {
  SetViewSizeSource([] { return ViewSize{1920, 1080}; });
  CrtSrand(1);
  Description d;
  d.count.Set(kSprites);
  d.size.Set(48);
  d.pulse_rate = 0.5f;
  MemorySpriteQuads quads;
  SpriteSet set(d, quads);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    if constexpr (requires { d.FrameHook(); }) d.FrameHook();
    set.AdvanceSprites(t);
    set.BuildQuads();
    benchmark::DoNotOptimize(quads.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(SpriteFrames<KL_FishConstructor>)->Name("BM_1000Fish")->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteFrames<KL_FogConstructor>)->Name("BM_1000Fog")->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteFrames<KL_GrassConstructor>)->Name("BM_1000Grass")->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteFrames<KL_FlowConstructor>)->Name("BM_1000Flow")->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteFrames<KL_RainConstructor>)->Name("BM_1000Rain")->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteFrames<KL_DischargeFXConstructor>)->Name("BM_1000BoltSegments")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
