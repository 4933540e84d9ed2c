// Per-frame CPU cost of the 3D mesh objects' device-free frame: 200 butterflies (each its
// flight model, two wing flaps and three transform nodes) and 200 falling leaves. Run from
// an unsanitized tree (scripts/bench.sh builds one; --target meshes_bench).
#include <benchmark/benchmark.h>

#include "document/crt_random.h"
#include "objects/meshes/core/butterfly.h"
#include "objects/meshes/core/scattered_objects.h"

namespace zv {
namespace {

void BM_200ButterfliesFrame(benchmark::State& state) {
  CrtSrand(1);
  KL_ButterflyConstructor flock;
  flock.count.Set(200);
  MeshObjectCopies copies(flock);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    copies.FrameMove(t);
    benchmark::DoNotOptimize(copies.trees().front()->root().world);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_200ButterfliesFrame)->Unit(benchmark::kMicrosecond);

void BM_200FallingLeavesFrame(benchmark::State& state) {
  CrtSrand(1);
  KL_3D_in_2D_array_Constructor leaves;
  leaves.count.Set(200);
  leaves.drift.size.Set(40);
  leaves.drift.sway.Set(40);
  leaves.drift.turn_rate.Set(30);
  ScatteredCopies copies(leaves);
  copies.MakeCopies(30, {0, 0, 0});
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    copies.FrameMove(t);
    benchmark::DoNotOptimize(copies.root().children().front()->world);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_200FallingLeavesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
