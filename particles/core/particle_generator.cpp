/*
 * Keeps emitters and particles alive on one generator clock and makes new particles along the
 * emitters' paths. Update steps both lists but makes no births; those come from a separate call to
 * Births, which passes each new particle to InitParticle for its processes. Dead particles' list
 * nodes are kept for reuse by Append.
 */
#include "particles/core/particle_generator.h"

#include "document/crt_random.h"
#include "document/io_item.h"
#include "document/timeline.h"
#include "particles/core/engine_random.h"

namespace zv {
float TimeLineValueOf(const MRV_RenderObjData& data) {
  const MRV_Timing* line = data.timing.TimeLine();
  return line ? line->GetValue() : 1.0f;
}

GeneratorParticle& ParticleList::Append(Vec3 at) {
  if (spare_.empty()) return live_.emplace_back(at);
  live_.splice(live_.end(), spare_, spare_.begin());
  GeneratorParticle& p = live_.back();
  p.Reset(at);
  return p;
}

void ParticleList::Step(float dt) {
  for (auto it = live_.begin(); it != live_.end();) {
    // Taken before the splice, which moves the node into spare_; advancing from it afterwards
    // would walk the wrong list.
    auto next = std::next(it);
    if (!it->RunProcesses(dt)) spare_.splice(spare_.end(), live_, it);
    it = next;
  }
}

KL_ParticleGenerator::KL_ParticleGenerator() {
  time_scale.Assign(50);
  time_scale.SetScale(0.02f, 0.0f);
}

KL_ParticleGenerator::KL_ParticleGenerator(const KL_ParticleGenerator& other)
    : StoredLevel(other), lifetime(other.lifetime), rate(other.rate), spread(other.spread),
      speed(other.speed), emit(other.emit), time_scale(other.time_scale), emitters(other.emitters),
      particles(other.particles) {
  // The running clock state is set here explicitly, so a clone continues from its source's time.
  rate.last = other.rate.last;
  time_scale.step = other.time_scale.step;
  time_scale.time = other.time_scale.time;
  time_scale.last = other.time_scale.last;
}

MRV_RenderObj* KL_ParticleGenerator::CreateRuntimeObject() {
  return RuntimeFactory<KL_ParticleGenerator>::Create(*this);
}

void KL_ParticleGenerator::Update(float t, QuadLayers*) {
  const float step = StepClock(t);
  emitters.Step(step);
  particles.Step(step);
}

void KL_ParticleGenerator::Births(float t) {
  const int32_t n = rate.Due(t);
  // Returning here leaves every previous position alone, so the next births spread over the whole
  // path travelled since.
  if (emit.Get() == 0 || n < 1) return;
  // Births fall strictly between the two ends: three of them land at 1/4, 1/2 and 3/4 of the path.
  const float k = 1.0f / static_cast<float>(n + 1);
  for (auto& emitter : emitters) {
    const Vec3 from = emitter.previous;
    const Vec3 path = emitter.position - from;
    for (int32_t i = 0; i < n && particles.size() < kMaxLiveParticles; ++i) {
      GeneratorParticle& p = particles.Append(from + path * (k * static_cast<float>(i + 1)));
      InitParticle(p, emitter);
    }
  }
  for (auto& emitter : emitters) emitter.previous = emitter.position;
}

void KL_ParticleGenerator::InitParticle(GeneratorParticle& p, const GeneratorParticle& emitter) {
  const float life = lifetime.Result();
  p.channels[kChOpacity] = emitter.channels[kChOpacity];
  p.processes.emplace_back(PAgeConst{life});
  p.processes.emplace_back(PFade{kChOpacity, 0.0f, life, -1.0f});
  // CrtRand gives at most 32767, so the initial speed lies between zero and the speed setting.
  const float length = static_cast<float>(CrtRand()) / 32767.0f * speed.Result();
  float v[3];
  RandomConeDirection(length, v);
  p.processes.emplace_back(PKinetic{Vec3{v[0], v[1], v[2]}, Vec3{}});
}

void KL_ParticleGenerator::ConvertOlder(ReadContext&, int32_t v) {
  // Version 3 records carry these values themselves and must not be overwritten.
  if (v >= 3) return;
  lifetime.Set(20);
  rate.Assign(30);
  rate.Recompute();
  spread.Set(0);
  speed.Set(0);
  emit.Assign(0);
}

}  // namespace zv
