/*
 * Launches rockets, lets them shed sparks and draws both as a core quad with a larger halo quad.
 * Rockets are held in emitters and sparks in particles, and both move by the step that the origin
 * clock returns. Update moves what exists, then runs Births, then Launch, so a new rocket stays at
 * the origin until the next frame. KL_FireworkSimple supplies the processes that decide how long
 * rockets and sparks live and how they fly.
 */
#include "particles/core/fireworks.h"

#include "document/crt_random.h"
#include "particles/core/engine_random.h"

namespace zv {
namespace {

Vec3 ConeDirection(float length) {
  float v[3];
  RandomConeDirection(length, v);
  return {v[0], v[1], v[2]};
}

}  // namespace

void RenderCoresAndHalos(DrawTarget& target, const QuadLayers& layers) {
  if (!target.HasEffect() || target.TextureCount() == 0) return;
  target.SetTechnique("BlendMask_Max");
  target.SetTexture("Texture1", TextureRef::Image(0));
  target.BeginTarget(0x00000000u);
  target.DrawLayer(0, true, 0, layers.QuadCount(0));
  target.FlipTarget(0x00000000u);
  target.DrawLayer(1, true, 0, layers.QuadCount(1));
  target.EndTarget();
  target.SetTechnique("Main");
  target.SetTexture("Texture1", TextureRef::Background());
  target.SetTexture("Texture2", TextureRef::Target());
  target.SetTexture("Texture3", TextureRef::FlippedTarget());
  target.DrawPictureQuad();
}

KL_Firework::KL_Firework() {
  lifetime.SetScale(0.01f, 0.0f);
  rate.SetScale(2.0f, 1.0f);
  spread.SetScale(0.1f, 0.0f);
  speed.SetScale(1.0f, 0.0f);
}

void KL_Firework::PrepareRuntime(QuadLayers* layers) {
  emitters.Clear();
  if (layers) layers->SetLayerCount(2);
}

void KL_Firework::Update(float t, QuadLayers* layers) {
  const float step = StepOriginClock(t);
  emitters.Step(step);
  particles.Step(step);
  Births(origin_clock.time);
  Launch();
  FillFireworkQuads(layers);
}

void KL_Firework::Launch() {
  const uint32_t n = rocket_count.Get() < kMaxRockets ? rocket_count.Get() : kMaxRockets;
  const MRV_Timing* line = timing.TimeLine();
  if (timing.Kind() != 0) {
    const int32_t state = line ? line->GetState() : kShown;
    // launch_armed is a latch: the first frame that is not hidden uses it up, and a hidden frame
    // sets it again. Without it a volley would leave on every visible frame.
    if (launch_armed && state != kHidden) {
      // A cycle of no length has no flight to give: nothing is launched.
      const float d = line ? line->GetCycleLength() : 0.0f;
      if (d > 0) {
        for (uint32_t i = 0; i < n; ++i) InitRocket(emitters.Append(position.Get()), d);
      }
      launch_armed = 0;
    }
    if (state == kHidden) launch_armed = 1;
    return;
  }
  // Without rockets to launch there is no spacing between them.
  if (n == 0 || !(origin_clock.time > next_launch)) return;
  // One call launches at most one rocket. With n = 5 the next is due 0.1 s later, and a frame of
  // 0.25 s still yields one, since the spacing counts from the current clock and not from the
  // missed moment.
  InitRocket(emitters.Append(position.Get()), 0.5f);
  next_launch = origin_clock.time + 0.5f / static_cast<float>(n);
}

void KL_Firework::FillFireworkQuads(QuadLayers* layers) const {
  if (!layers) return;
  // Core and halo layers hold equal counts, so index k means the same particle in both.
  const auto n = static_cast<uint32_t>(emitters.size() + particles.size());
  layers->SetQuadCount(0, n);
  layers->SetQuadCount(1, n);
  if (!layers->LockLayer(0)) return;
  if (!layers->LockLayer(1)) {
    layers->UnlockLayer(0);
    return;
  }
  const float base = static_cast<float>(particle_size.Get());
  const float halo = halo_factor.Result();
  const float value = TimeLineValueOf(*this);
  uint32_t k = 0;
  auto write = [&](const GeneratorParticle& p, float a) {
    const float s = base * p.channels[kChSize];
    Quad q = MakeQuad(p.position.x, p.position.y, p.position.z, s, s);
    SetQuadColor(q, PackColor(colour1, a));
    layers->SetQuad(0, k, q);
    q = MakeQuad(p.position.x, p.position.y, p.position.z, halo * s, halo * s);
    SetQuadColor(q, PackColor(colour2, a));
    layers->SetQuad(1, k, q);
    ++k;
  };
  // Rockets take the time line's value anew each frame. Sparks were given it as their opacity at
  // birth, so multiplying here would apply it twice.
  for (const GeneratorParticle& rocket : emitters) write(rocket, value * rocket.channels[kChOpacity]);
  for (const GeneratorParticle& spark : particles) write(spark, spark.channels[kChOpacity]);
  layers->UnlockLayer(0);
  layers->UnlockLayer(1);
}

void KL_Firework::Render(DrawTarget& target, const QuadLayers& layers) { RenderCoresAndHalos(target, layers); }

void KL_FireworkSimple::InitRocket(GeneratorParticle& rocket, float duration) {
  rocket.channels[kChLife] = 0;
  rocket.channels[kChSize] = 1;
  // Life runs from 0 to 1: a duration of 0.5 s gives a rate of 2. The duration must be above zero,
  // which both callers in Launch ensure.
  rocket.processes.emplace_back(PLifeConst{1.0f / duration});
  rocket.processes.emplace_back(PKinetic{ConeDirection(launch_speed.Result()), Vec3{0, gravity.Result(), 0}});
}

void KL_FireworkSimple::InitParticle(GeneratorParticle& spark, const GeneratorParticle&) {
  const float life = lifetime.Result();
  // Life starts at its limit with a rate of zero, so the first step reports the spark as ended,
  // and the division below is not reached with zero.
  if (!(life > 0)) {
    spark.channels[kChOpacity] = 0;
    spark.channels[kChLife] = 1.0f;
    spark.processes.emplace_back(PLifeConst{0.0f});
    return;
  }
  const float k = 1.0f / life;
  spark.channels[kChOpacity] = TimeLineValueOf(*this);
  spark.processes.emplace_back(PLifeConst{k});
  // PSteady acts while life is strictly between 0 and 1, so the life process has to come before
  // it; otherwise the first step would still see 0 and change nothing. With a lifetime of 2 s, k
  // is 0.5 and opacity drops by 0.5 per second.
  spark.processes.emplace_back(PSteady{kChOpacity, 0.0f, 1.0f, -k});
  spark.processes.emplace_back(PSteady{kChSize, 0.0f, 1.0f, spread.Result() * k});
  const float length = static_cast<float>(CrtRand()) / 32767.0f * speed.Result();
  // Sparks get no acceleration, so gravity bends the rockets' paths but not theirs.
  spark.processes.emplace_back(PKinetic{ConeDirection(length), Vec3{}});
}

}  // namespace zv
