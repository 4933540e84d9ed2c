// CPU costs of the engine-family particle systems: a frame of 10 000 particles with their
// routines (kinematics, age, size and alpha ramps, spin) and quads written into memory, and
// the warm-up a reset runs for the heavier presets. Run from an unsanitized tree
// (scripts/bench.sh builds one).
#include <benchmark/benchmark.h>

#include "document/crt_random.h"
#include "particles/systems/core/burst_systems.h"
#include "particles/systems/core/particle_path.h"
#include "particles/systems/core/rain_on_glass.h"
#include "particles/systems/core/splash_systems.h"

namespace zv {
namespace {

class BenchMech final : public ParticleMech {
 public:
  ParticleParts& Parts() override { return parts; }
  void LoadLook(ParticleProps& look) override {
    SpriteFrames s;
    s.width = s.height = 32;
    s.texture_count = 1;
    look.sprites.assign(1, s);
  }
  MemoryParticleParts parts;
};

// A fountain holding 10 000 particles: 2 000 born a second, each living five seconds.
void TenThousand(MRV_FontainPtclSys& f) {
  f.emitter.point.Set({640, 600, 0});
  f.rate.rate.Set(10000);
  f.burst_speed.Set(25);  // 100 pixels a second
  f.distance.Set(500);    // five seconds
  f.sector.Set(90);
  f.sector.spread.Set(60);
  f.gravity.Set(4);
  f.properties.size.Set(12);
  f.properties.orientation.Set(2);
  f.properties.spin_speed.Set(20);
  f.properties.spin_direction.Set(2);
  f.properties.size_jitter.Set(30);
  f.properties.grow_until.Set(10);
  f.properties.shrink_from.Set(70);
  f.properties.fade_in_until.Set(10);
  f.properties.fade_out_from.Set(60);
  f.properties.size_end.Set(50);
}

void BM_TenThousandParticlesFrame(benchmark::State& state) {
  CrtSrand(1);
  BenchMech mech;
  MRV_FontainPtclSys f;
  TenThousand(f);
  f.AttachMech(&mech);
  float t = 0;
  for (int frame = 0; frame < 400; ++frame) f.Update(t += 1.0f / 60);
  for (auto _ : state) {
    f.Update(t += 1.0f / 60);
    benchmark::DoNotOptimize(mech.parts.Vertices(0).data());
  }
  state.counters["particles"] = static_cast<double>(f.particles.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.particles.size()));
}
BENCHMARK(BM_TenThousandParticlesFrame)->Unit(benchmark::kMicrosecond);

template <class System, class SetUp>
void WarmUp(benchmark::State& state, SetUp setUp) {
  for (auto _ : state) {
    state.PauseTiming();
    CrtSrand(1);
    BenchMech mech;
    System s;
    setUp(s);
    s.AttachMech(&mech);
    state.ResumeTiming();
    s.Reset();
    benchmark::DoNotOptimize(s.particles.size());
    state.counters["particles"] = static_cast<double>(s.particles.size());
  }
}

// Fifteen seconds of rain on a full-screen pane: 150 steps, each stepping the drops twice
// and sorting them for the merges.
void BM_RainOnGlassWarmUp(benchmark::State& state) {
  WarmUp<KL_RainOnGlass>(state, [](KL_RainOnGlass& r) {
    r.pane.area.SetCentered(1280, 720, {640, 360, 0});
    r.properties.size.Set(14);
    r.gravity.Set(300);
    r.direction.Set(270);
    r.rate.rate.Set(400);  // 80 drops a second
  });
}
BENCHMARK(BM_RainOnGlassWarmUp)->Unit(benchmark::kMillisecond);

void BM_FogWarmUp(benchmark::State& state) {
  WarmUp<KL_PtclFog>(state, [](KL_PtclFog& fog) {
    fog.area_emitter.area.SetCentered(1280, 300, {640, 500, 0});
    fog.rate.rate.Set(4000);  // 40 a second
    fog.lifetime.Set(600);
    fog.motion_speed.Set(3000);
  });
}
BENCHMARK(BM_FogWarmUp)->Unit(benchmark::kMillisecond);

void BM_PathWarmUp(benchmark::State& state) {
  WarmUp<MRV_ParticlePath>(state, [](MRV_ParticlePath& p) {
    p.path.AddPoint({0, 600, 0}, nullptr);
    p.path.AddPoint({640, 100, 0}, nullptr);
    p.path.AddPoint({1280, 600, 0}, nullptr);
    p.path_speed.Set(100);  // about 16 s to cross
    p.rate.rate.Set(500);
    p.width.Set(80);
    p.wobble_mode.Set(1);
    p.wobble_frequency.Set(50);
  });
}
BENCHMARK(BM_PathWarmUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
