/*
 * Turns time line progress or a rate into births, then gives each newborn its life, start offset,
 * velocity and gravity. Emit works out a number, the point emitter appends that many blank
 * particles to the births, and SpawnStaggered is handed InitParticle for them. InitParticle is
 * virtual, so the fire level keeps this path and replaces just the acceleration. The emitted
 * counter belongs with the particle list: both have to be reset together.
 */
#include "particles/systems/core/burst_systems.h"

#include <cmath>

#include "document/crt_random.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

}  // namespace

MRV_BurstPtclSys::MRV_BurstPtclSys() = default;

void MRV_BurstPtclSys::SetOlderRamps(ReadContext&, int32_t) {
  properties.grow_until.Assign(0);
  properties.shrink_from.Assign(100);
  properties.fade_in_until.Assign(10);
  properties.fade_out_from.Assign(60);
  for (auto* p : {&properties.grow_until, &properties.shrink_from, &properties.fade_in_until,
                  &properties.fade_out_from})
    p->Recompute();
}

void MRV_BurstPtclSys::Reset() {
  particles.Clear();
  // With an old count left here a new run would be short: 100 already emitted and 50 due gives
  // -50, so no births.
  emitted = 0;
}

void MRV_BurstPtclSys::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  UseParts(1);
}

Vec3 MRV_BurstPtclSys::ScreenDirection() const {
  const Vec4& axis = sector.AxisX();
  return {axis.x, -axis.y, axis.z};
}

void MRV_BurstPtclSys::Emit(float dt) {
  // The counter moves on before the list's room is known, so births that find no room are not made
  // up later.
  const int32_t n = CountByProgress(count.Get(), emitted, Progress(), TimelineState());
  emitter.Emit(n, particles);
  SpawnStaggered(dt, [this](EngineParticle& p) { InitParticle(p); });
}

void MRV_BurstPtclSys::InitParticle(EngineParticle& p) {
  const float speed = burst_speed.Result();
  // Gravity is left out of this: 200 pixels at 50 per second live 4 seconds, however far the pull
  // carries them.
  const float life = static_cast<float>(distance.Get()) / speed;
  p.AddRoutine(IPR_Kinematic{});
  properties.InitParticleRoutines(p, IPR_ConstantAge{life}, life);

  const bool cone = three_d.Get() != 0;
  const Vec3 direction = ScreenDirection();
  Vec3 velocity;
  if (aimed.Get() == 0) {
    const float dir = static_cast<float>(sector.Get());
    // Direction 90 with spread 40 draws angles from 70 to 110.
    const float half = static_cast<float>(sector.spread.Get()) / 2;
    velocity = cone ? RandomDirectionCone(1, dir - half, dir + half) : RandomDirectionZ(1, dir - half, dir + half);
    const float r = UnitRandom() * static_cast<float>(radius.Get());
    // The offset uses the flight direction itself, so the particle starts further along its own
    // line.
    p.position = p.position + velocity * r;
  } else {
    const float disc = static_cast<float>(radius.Get());
    const float r = UnitRandom() * disc;
    const Vec3 u = cone ? RandomDirectionCone(1, 0, 360) : RandomDirectionZ(1, 0, 360);
    p.position = p.position + u * r;
    const uint32_t spread = sector.spread.Get();
    // Both must be nonzero: no spread makes the sine 0, and no radius puts the focus on the
    // particle, leaving no direction to normalize.
    if (spread != 0 && radius.Get() != 0) {
      // Through a focus on the axis, as far ahead as the disc's edge sees at half the spread.
      const float h = disc / std::sin(static_cast<float>(spread) * kPi / 360);
      // Radius 50 and spread 60 give h = 50 / sin(30 degrees) = 100.
      const Vec3 focus = emitter.point.Get() + direction * h;
      velocity = Normalize(focus - p.position);
    } else {
      velocity = direction;
    }
  }
  p.velocity = velocity * speed;
  const float g = gravity.Result();
  p.acceleration = {0, invert_gravity.Get() != 0 ? -g : g, 0};
  p.AlphaFactor() = 0;  // the alpha ramps start from nothing whatever the start value says
}

void MRV_FontainPtclSys::Emit(float dt) {
  // Progress scales the elapsed time: at 0.5, a rate of 20 per second brings about 10.
  const int32_t n = rate.Count(Progress() * dt);
  emitter.Emit(n, particles);
  SpawnStaggered(dt, [this](EngineParticle& p) { InitParticle(p); });
}

void MRV_FontainPtclSys::ReadFirstVersion(ReadContext& ctx, int32_t) {
  ReadLevelFields(ctx, *this,
                  Fields(Stored("point", &MRV_BurstPtclSys::emitter, &MRV_PointImitter::point),
                         Stored("burst_speed", &MRV_BurstPtclSys::burst_speed),
                         Stored("distance", &MRV_BurstPtclSys::distance),
                         Stored("three_d", &MRV_BurstPtclSys::three_d),
                         Stored("direction", &MRV_BurstPtclSys::sector).Notified(),
                         Stored("spread", &MRV_BurstPtclSys::sector, &MediaSector::spread),
                         Stored("gravity", &MRV_BurstPtclSys::gravity),
                         Stored("invert_gravity", &MRV_BurstPtclSys::invert_gravity)),
                  1);
  SetOlderRamps(ctx, 1);
  // Goes straight to the control level, because the burst level's fields were just read from this
  // one.
  MRV_ParticleSystemCtrl::Read(ctx, ReadLevelVersion(ctx));
}

void KL_PtclFire::InitParticle(EngineParticle& p) {
  MRV_FontainPtclSys::InitParticle(p);
  const float g = gravity.Result();
  // Replaces the pull along y set by the burst rule, so invert_gravity has no effect here.
  p.acceleration = ScreenDirection() * g;
}

}  // namespace zv
