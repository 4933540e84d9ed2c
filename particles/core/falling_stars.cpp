/*
 * Spawns shooting stars at random places in the region, lets them shed trails and turns both into
 * quads. Update sets the order: the base step first, then SpawnStars, then FillStarQuads, so the
 * quads show the births of the same frame. Stars live in emitters and trails in particles; the
 * processes given to a star at birth carry its whole later flight. Render works from the quad
 * counts left in the layers and composes cores and halos off screen before they meet the scene.
 */
#include "particles/core/falling_stars.h"

#include <cstdint>

#include "document/crt_random.h"
#include "particles/core/plane_math.h"

namespace zv {
namespace {

float Uniform() { return static_cast<float>(CrtRand()) / 32767.0f; }

}  // namespace

KL_FallingStars::KL_FallingStars() {
  lifetime.SetScale(0.01f, 0.0f);
  rate.SetScale(2.0f, 0.0f);
  spread.SetScale(0.01f, 0.0f);
}

// SpawnStars takes the flight direction from AxisX, so the axes have to be rebuilt once the angle
// has been read.
void KL_FallingStars::AfterRead(ReadContext&, int32_t) { direction.UpdateAxes(); }

void KL_FallingStars::PrepareRuntime(QuadLayers* layers) {
  emitters.Clear();
  if (layers) layers->SetLayerCount(4);
}

void KL_FallingStars::Update(float t, QuadLayers* layers) {
  KL_ParticleGenerator::Update(t, layers);
  SpawnStars();
  FillStarQuads(layers);
}

void KL_FallingStars::SpawnStars() {
  const float tau = time_scale.time;
  Births(tau);
  // Twice the whole stars due (in 64 bits: a long pause must not overflow the doubling);
  // one draw picks how many of them come, 0 to b.
  const int64_t b = 2 * static_cast<int64_t>(TruncateToInt32(star_rate.Rate() * (tau - star_rate.last)));
  // The mark stays put until a whole star is due, so short frames add up. At 3 stars a second and
  // 0.1 s frames the product is 0.3, 0.6, 0.9, then 1.2: b becomes 2 and 0, 1 or 2 stars come. A
  // clock that jumped far back makes b negative, which moves the mark but spawns nothing.
  if (b != 0) star_rate.last = tau;
  const int r = CrtRand();
  int64_t c = b > 0 ? r % (b + 1) : 0;
  const int64_t room = static_cast<int64_t>(kMaxStars) - static_cast<int64_t>(emitters.size());
  if (c > room) c = room;

  // With 2 s visible, 1 s fade-in and 1 s fade-out, a star rises to full opacity by age 1, holds
  // it until 3 and ends at 4.
  const float t1 = visible_time.Seconds(), t2 = fade_in_time.Seconds(), t3 = fade_out_time.Seconds();
  const float v = star_speed.Result();
  const Vec4& d = direction.AxisX();
  for (int64_t i = 0; i < c; ++i) {
    const float y = Top() + Uniform() * (Bottom() - Top());
    const float x = Left() + Uniform() * (Right() - Left());
    GeneratorParticle& star = emitters.Append({x, y, 0});
    star.channels[kChOpacity] = 0;
    star.channels[kChAngle] = Uniform() * 2.0f * kPi;
    // The age process goes in first because processes run in list order: both fades below then
    // read an age that already includes the current step.
    star.processes.emplace_back(PAgeConst{t1 + t2 + t3});
    // The y of the direction is turned over: positive angles fly up the screen.
    star.processes.emplace_back(PKinetic{Vec3{d.x * v, -d.y * v, d.z * v}, Vec3{}});
    star.processes.emplace_back(PFade{kChOpacity, 0.0f, t2, 1.0f});
    // The spin follows the speed: 500 pixels per second turn the star by 1 radian per second, one
    // way or the other at random.
    const float spin = v * 0.002f;
    star.processes.emplace_back(PSpin{(CrtRand() & 1) ? -spin : spin});
    star.processes.emplace_back(PFade{kChOpacity, t2 + t1, t2 + t1 + t3, -1.0f});
  }
}

void KL_FallingStars::FillStarQuads(QuadLayers* layers) const {
  if (!layers) return;
  const auto stars = static_cast<uint32_t>(emitters.size());
  const auto trails = static_cast<uint32_t>(particles.size());
  layers->SetQuadCount(kStarLayer, stars);
  layers->SetQuadCount(kStarHaloLayer, stars);
  layers->SetQuadCount(kTrailLayer, trails);
  layers->SetQuadCount(kTrailHaloLayer, trails);
  const float s = static_cast<float>(star_size.Get());
  const float p = TimeLineValueOf(*this);
  const float halo = halo_factor.Result();
  // A core and its halo are written in one pass with the same index, so both layers must be
  // locked; if the second lock fails, the first is still released.
  if (layers->LockLayer(kStarLayer)) {
    if (layers->LockLayer(kStarHaloLayer)) {
      uint32_t i = 0;
      for (const GeneratorParticle& star : emitters) {
        SetParticleQuadRotated(*layers, i, star, s, s, p, colour1);
        SetParticleQuad(*layers, kStarHaloLayer, i, star, halo * s, p, colour2);
        ++i;
      }
      layers->UnlockLayer(kStarHaloLayer);
    }
    layers->UnlockLayer(kStarLayer);
  }
  if (layers->LayerCount() < 2 || !layers->LockLayer(kTrailLayer)) return;
  if (layers->LockLayer(kTrailHaloLayer)) {
    // Trails are sized from the star: size 40 with a spread of 0.25 gives 10, and a halo factor of
    // 3 makes their halo 30.
    const float e = s * spread.Result();
    uint32_t i = 0;
    for (const GeneratorParticle& trail : particles) {
      SetParticleQuad(*layers, kTrailLayer, i, trail, e, p, colour1);
      SetParticleQuad(*layers, kTrailHaloLayer, i, trail, halo * e, p, colour2);
      ++i;
    }
    layers->UnlockLayer(kTrailHaloLayer);
  }
  layers->UnlockLayer(kTrailLayer);
}

void KL_FallingStars::Render(DrawTarget& target, const QuadLayers& layers) {
  if (!target.HasEffect()) return;
  // A layer whose image is missing draws nothing (an unbound sampler would draw its quads
  // in black, opaque).
  const size_t images = target.TextureCount();
  auto draw = [&](size_t layer) {
    if (layer >= images) return;
    target.SetTexture("Texture1", TextureRef::Image(layer));
    target.DrawLayer(layer, true, 0, layers.QuadCount(layer));
  };
  target.SetTechnique("BlendMask_Max");
  target.BeginTarget(0x00000000u);
  draw(kStarLayer);
  draw(kTrailLayer);
  target.FlipTarget(0x00000000u);
  draw(kTrailHaloLayer);
  draw(kStarHaloLayer);
  target.EndTarget();
  target.SetTechnique("Main");
  target.SetTexture("Texture1", TextureRef::Background());
  target.SetTexture("Texture2", TextureRef::Target());
  target.SetTexture("Texture3", TextureRef::FlippedTarget());
  target.DrawPictureQuad();
}

}  // namespace zv
