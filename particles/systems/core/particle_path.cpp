/*
 * Feeds a system with particles that follow a spline. Emit turns the rate into births at the
 * path's first point and passes InitParticle to SpawnStaggered; InitParticle gives a particle its
 * wobble, its band ramps and its tracker. AttachMech rebuilds the path, whose total length serves
 * as the particle's life and scales the band ramps.
 */
#include "particles/systems/core/particle_path.h"

#include "document/crt_random.h"
#include "particles/systems/core/point_list_text.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

}  // namespace

MRV_ParticlePath::MRV_ParticlePath() = default;

bool MRV_ParticlePath::SetField(std::string_view name, std::string_view text) {
  if (name != "points") return StoredLevel::SetField(name, text);
  return SetPathPoints(path, text);
}

std::optional<std::string> MRV_ParticlePath::FieldText(std::string_view name) const {
  if (name != "points") return StoredLevel::FieldText(name);
  return PathPointsText(path);
}

void MRV_ParticlePath::ReadPoints(ReadContext& ctx, int32_t) { ReadBSplinePnts(ctx, &path); }

void MRV_ParticlePath::WritePoints(WriteContext& ctx) const { WriteBSplinePnts(ctx, path); }

void MRV_ParticlePath::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  UseParts(1);
  path.Rebuild();
}

float MRV_ParticlePath::WarmUpTime() const { return path.TotalLength() / path_speed.Factor(); }

void MRV_ParticlePath::Emit(float dt) {
  // With fewer than two points nothing is born, and the rate is not asked for a count.
  if (path.GetCount() < 2) return;
  const int32_t n = rate.Count(Progress() * dt);
  const Vec3 start = path.GetPoint(0)->position.Get();
  const int64_t room = static_cast<int64_t>(particles.Room());
  for (int64_t i = 0; i < n && i < room; ++i) particles.Birth(start);
  SpawnStaggered(dt, [this](EngineParticle& p) { InitParticle(p); });
}

void MRV_ParticlePath::InitParticle(EngineParticle& p) {
  const float length = path.TotalLength();
  if (wobble_mode.Get() != 0) {
    p.LateralSpread() = 1;
    p.AddRoutine(IPR_Perlin(wobble_frequency.Result(), 1.0f));
  } else {
    p.LateralSpread() = UnitRandom() - 0.5f;
    const float f = wobble_frequency.Result();
    const float w = CrtRand() % 2 != 0 ? -f : f;
    // The phase spans one period: w = 2 draws from 0 to about 3.14. Testing w > 0 also keeps a
    // zero frequency out of the division.
    const float phase = w > 0 ? UnitRandom() * 2 * 3.1415927f / w : 0.0f;
    p.AddRoutine(IPR_Harmonic{kPathOffsetFactor, phase, w, 1.0f});
  }
  float a = 0, b = 0;
  // Unless the widening ends before the narrowing starts, both end factors stay 0.
  if (width_in_until.Get() < width_out_from.Get()) {
    a = start_width.Result();
    b = end_width.Result();
  }
  // The ramp bounds are distances, not times: on a path 400 long, a fraction of 0.25 ends the
  // widening at 100.
  p.AddRoutine(IPR_IncrementM{kPathOffsetFactor, a, 1, 0, width_in_until.Result() * length});
  p.AddRoutine(IPR_IncrementM{kPathOffsetFactor, 1, b, width_out_from.Result() * length, length});
  properties.InitParticleRoutines(p, IPR_PathTracker(path, path_speed, width, speed_jitter.Result()), length);
}

}  // namespace zv
