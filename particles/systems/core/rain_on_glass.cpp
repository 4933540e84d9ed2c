/*
 * Gives drops their routines at birth and lets those routines carry them through landing, running
 * and leaving the pane. Each Emit steps the list, merges touching drops and then adds the new
 * ones, which therefore take no part in that step or its merges. AttachMech must come before the
 * first birth, since every drop is given the pane routine built there.
 */
#include "particles/systems/core/rain_on_glass.h"

#include <cmath>

#include "document/crt_random.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

// The four images of the 2 x 2 atlas: (su, sv, ou, ov).
constexpr float kAtlas[4][4] = {{0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};

}  // namespace

KL_RainOnGlass::KL_RainOnGlass(const KL_RainOnGlass& other)
    : StoredLevel(other), pane(other.pane), rate(other.rate), gravity(other.gravity), direction(other.direction) {}

void KL_RainOnGlass::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  UseParts(1);
  pane_routine_.condition = KL_SafePtr<RoutineCondition>(new PRC_CrossQuad(pane.area));
  pane_routine_.action = KL_SafePtr<RoutineAction>(new PRA_Die);
}

bool KL_RainOnGlass::CanRain() const {
  const Vec3 first = pane.area.corners[0].Get(), last = pane.area.corners[3].Get();
  return properties.size.Get() != 0 && (last.x - first.x) * (last.y - first.y) != 0;
}

void KL_RainOnGlass::Emit(float dt) {
  particles.Step(dt);
  const RoutineAction& merge = *merge_;
  CollideParticles(particles, static_cast<float>(properties.size.Get()) * 0.9f,
                   [&](EngineParticle& a, EngineParticle& b) { return merge.Apply(a, ParticleRef(&b)); });
  // Counted before the test, so the rate sees the step even when no drop can land.
  const int32_t n = rate.Count(dt);
  if (!CanRain()) return;
  pane.Emit(n, particles);
  for (auto p = particles.BirthsBegin(); p != particles.BirthsEnd(); ++p) InitDrop(*p);
  particles.AppendBirths();
}

void KL_RainOnGlass::InitDrop(EngineParticle& p) {
  const int k = CrtRand() % 4;
  // Takes the resting place before the position is moved up-stream; added after the move, it would
  // hold the displaced start instead. At size 20 and factor 1 that move is 200 times the pull.
  p.AddRoutine(IPR_RainFall{p.position, kLandingTime});
  p.Set(kRainLanding);
  p.AlphaFactor() = 0;
  const Vec4& axis = direction.AxisX();
  const Vec3 pull{axis.x, -axis.y, axis.z};
  // It lands on its place from up-stream.
  p.position = p.position - pull * (static_cast<float>(properties.size.Get()) * 10 * p.SizeFactor());
  p.AddRoutine(IPR_RainDynamic(pull * gravity.Result()));
  p.AddRoutine(IPR_Kinematic{});
  p.AddRoutine(pane_routine_);
  float degrees = static_cast<float>(properties.start_angle.Get());
  if (k != 0) {
    p.SizeFactor() = UnitRandom() * 0.3f + 0.5f;
    const int64_t spread = properties.angle_spread.Get();
    // A spread of 10 gives CrtRand() % 21 - 10, so -10 to 10 degrees; a spread of 0 gives modulo 1
    // and no change. The 64-bit type keeps the doubling from wrapping and the difference signed.
    degrees += static_cast<float>(CrtRand() % (2 * spread + 1) - spread);
  } else {
    p.Set(kRainRunning);  // this one runs from the start, at full size
  }
  p.SetTexTransform(kAtlas[k][0], kAtlas[k][1], kAtlas[k][2], kAtlas[k][3]);
  p.matrix = Matrix::RotationZ(degrees * kPi / 180);
}

}  // namespace zv
