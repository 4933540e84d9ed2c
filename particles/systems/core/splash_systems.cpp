/*
 * Emit asks for a number of new particles, the emitter picked by the selector places them, and
 * InitSplashParticle gives each its life, ramps and velocity. A splash derives the number from its
 * count, the time line's progress and the running total in emitted; a spray derives it from its
 * rate. Records of version 1 are converted to the present parameters while they are read.
 */
#include "particles/systems/core/splash_systems.h"

#include <algorithm>

namespace zv {

void MRV_SplashPtclSys::ReadOlderLife(ReadContext& ctx, int32_t) {
  properties.size_jitter.Assign(ctx.UInt());
  properties.size_jitter.Recompute();
  ctx.Int();  // of no use
  const uint64_t t1 = ctx.UInt(), t2 = ctx.UInt(), t3 = ctx.UInt();
  const bool growing = ctx.Int() != 0;
  // The sum and the products below stay in 64 bits, so large times do not wrap; the life itself is
  // capped at 32 bits.
  const uint64_t total = t1 + t2 + t3;
  lifetime.Assign(static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX)));
  lifetime.Recompute();
  // The first time is the ramp in, the last the ramp out, as percentages of the life. A
  // life of no length has no ramps (the particles die at their first step).
  const uint32_t p = total ? static_cast<uint32_t>(t1 * 100 / total) : 0;
  const uint32_t q = total ? static_cast<uint32_t>((t1 + t2) * 100 / total) : 100;
  ParticleProps& look = properties;
  // Times of 1000, 2000 and 1000 give p = 25 and q = 75. A growing particle then grows until 25 %
  // and shrinks from 75 %, with 0 and 100 leaving it no fade; otherwise the roles swap.
  look.grow_until.Assign(growing ? p : 0);
  look.shrink_from.Assign(growing ? q : 100);
  look.fade_in_until.Assign(growing ? 0 : p);
  look.fade_out_from.Assign(growing ? 100 : q);
  for (auto* r : {&look.grow_until, &look.shrink_from, &look.fade_in_until, &look.fade_out_from}) r->Recompute();
  motion.spread.Assign(360);
  motion_speed.Assign(0);
  motion_speed.Recompute();
}

void MRV_SplashPtclSys::Reset() {
  particles.Clear();
  emitted = 0;
}

void MRV_SplashPtclSys::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  UseParts(1);
}

const MRV_ImetterGeom& MRV_SplashPtclSys::Emitter() const {
  if (selector.Get() == 0) return area_emitter;
  return sector_emitter;
}

void MRV_SplashPtclSys::InitSplashParticle(EngineParticle& p) {
  const float life = lifetime.Seconds();
  properties.InitParticleRoutines(p, IPR_ConstantAge{life}, life);
  p.AddRoutine(IPR_Kinematic{});
  p.velocity = motion.RandomVector() * motion_speed.Result();
}

void MRV_SplashPtclSys::Emit(float) {
  const int32_t n = CountByProgress(count.Get(), emitted, Progress(), TimelineState());
  Emitter().Emit(n, particles);
  SpawnPlain([this](EngineParticle& p) { InitSplashParticle(p); });
}

void MRV_SprayPtclSys::Emit(float dt) {
  // Progress scales the step: 0.04 at progress 0.5 counts as 0.02, so half the rate.
  const int32_t n = rate.Count(Progress() * dt);
  Emitter().Emit(n, particles);
  SpawnPlain([this](EngineParticle& p) { InitSplashParticle(p); });
}

// The order of the reads is the order of the record. The area carries no level version of its own
// there, hence the literal 1.
void MRV_SprayPtclSys::ReadFirstVersion(ReadContext& ctx, int32_t version) {
  ReadLevelFields(ctx, *this, Fields(Stored("area", &MRV_SplashPtclSys::area_emitter, &MRV_RectImitter::area)), 1);
  ReadOlderLife(ctx, version);
  MRV_ParticleSystemCtrl::Read(ctx, ReadLevelVersion(ctx));
}

KL_PtclFog::KL_PtclFog() {
  properties.spin_speed.SetScale(0.0005f, 0.0f);
  motion_speed.SetScale(0.01f, 0.0f);
  rate.rate.SetScale(0.01f, 0.0f);
}

}  // namespace zv
