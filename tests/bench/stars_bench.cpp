// Per-frame CPU cost of the generator frames of the demo: three twinkling-star fields of
// 10 000 points each (processes stepped, quads rebuilt into memory), and a bling of the
// same size for comparison. Run from an unsanitized tree (scripts/bench.sh builds one).
#include <benchmark/benchmark.h>

#include "document/crt_random.h"
#include "particles/core/air_brush.h"

namespace zv {
namespace {

constexpr int kPoints = 10000;

template <class Field>
void Fill(Field& field) {
  CrtSrand(1);
  field.brush_size.Set(6);
  for (int i = 0; i < kPoints; ++i) {
    field.AddPoint({static_cast<float>(CrtRand() % 1920), static_cast<float>(CrtRand() % 400), 0});
    field.points.back().channels[kChSize] = 0.5f + static_cast<float>(CrtRand() % 100) / 100.0f;
  }
}

void BM_ThreeStarFieldsFrame(benchmark::State& state) {
  KL_TwinklingStars fields[3];
  MemoryQuadLayers layers[3];
  for (int k = 0; k < 3; ++k) {
    Fill(fields[k]);
    fields[k].PrepareRuntime(&layers[k]);
  }
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    for (int k = 0; k < 3; ++k) fields[k].Update(t, &layers[k]);
    benchmark::DoNotOptimize(layers[0].Rects(0).data());
  }
  state.SetItemsProcessed(state.iterations() * 3 * kPoints);
}
BENCHMARK(BM_ThreeStarFieldsFrame)->Unit(benchmark::kMicrosecond);

void BM_BlingFrame(benchmark::State& state) {
  KL_Bling bling;
  bling.flash_speed.Set(50);
  bling.rise_time.Set(30);
  bling.fall_time.Set(60);
  Fill(bling);
  MemoryQuadLayers layers;
  bling.PrepareRuntime(&layers);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    bling.Update(t, &layers);
    benchmark::DoNotOptimize(layers.Rects(1).data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BlingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
