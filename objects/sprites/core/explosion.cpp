#include "objects/sprites/core/explosion.h"

#include <cmath>

#include "document/class_registry.h"
#include "document/timeline.h"

namespace zv {

KL_ExplosionConstructor::KL_ExplosionConstructor() {
  explosion_speed.SetScale(0.005f, 0.0f);
  explosion_speed.Set(50);
  size.Set(250);
  speed.Set(100);
}

void KL_ExplosionConstructor::RestartSeries() {
  offset_a_ = offset_b_ = {};
  sequence_counter_ = 1;
  explosion_speed.last = 0;
  explosion_speed.time = 0;
}

void KL_ExplosionConstructor::Reset() {
  KL_StatBaseFXCtrl::Reset();
  RestartSeries();
  // The whole seconds count again from the restarted view clock (else the offsets would
  // stand still until it passed the time it had reached).
  last_whole_second_ = 0;
}

void KL_ExplosionConstructor::LoadResources() {
  KL_StatBaseFXCtrl::LoadResources();
  NewOffset();
}

void KL_ExplosionConstructor::NewOffset() {
  if (random_offsets.Get() != 0) {
    const float x = RandomUnit();
    offset_b_ = {x, RandomUnit()};
    return;
  }
  // The pair number `sequence_counter` of the series seeded with `seed`, drawn on from
  // where the series stands (it restarts when the seed changed or the counter went back).
  if (seed.Get() != series_seed_ || series_drawn_ >= sequence_counter_ || series_drawn_ == 0) {
    series_seed_ = seed.Get();
    series_.Seed(series_seed_);
    series_drawn_ = 0;
  }
  while (series_drawn_ < sequence_counter_) {
    const float x = static_cast<float>(series_.Next()) / 32767.0f;
    offset_b_ = {x, static_cast<float>(series_.Next()) / 32767.0f};
    ++series_drawn_;
  }
  ++sequence_counter_;
}

void KL_ExplosionConstructor::UpdateParticle(SpriteParticle& s) {
  explosion_speed.Advance(total_time);
  const int32_t state = TimeLineState();
  if (state == kHidden) RestartSeries();
  s.position = position.Get();
  float grow = 1;
  if (state == kFadingIn) {
    const float value = TimeLineValue();
    s.alpha_factor = std::fmin(value * 5, 1.0f);
    Pack(s);
    grow = value * 3 * 0.25f + 0.25f;
  } else if (state != kHidden && s.alpha_factor < 1.0f) {
    // Burning at full strength whatever the fade-in left: a fade-in of no length, or one
    // a long frame stepped over before its value reached 0.2, would otherwise leave the
    // fireball transparent for all of its shown and fading-out time.
    s.alpha_factor = 1.0f;
    Pack(s);
  }
  const float half = state == kHidden ? 0.0f : static_cast<float>(size.Get() / 2) * grow;
  s.half_width = s.half_height = half;
}

void KL_ExplosionConstructor::DeclareResources(ResourceList& list) const {
  KL_StatBaseFXCtrl::DeclareResources(list);
  list.Image("GradientTex", sprite_image);
  list.Image("NoiseTex", second_image);
}

bool KL_ExplosionConstructor::SetEffectParams(DrawTarget& target) {
  // Without its gradient or its noise the fireball would be a plain square.
  const bool drawable = target.TextureCount() >= 2;
  const float whole = std::floor(total_time);
  const float frac = total_time - whole;
  if (last_whole_second_ < whole) {
    offset_a_ = offset_b_;
    NewOffset();
    last_whole_second_ = whole;
  }
  const int32_t state = TimeLineState();
  const float value = TimeLineValue();
  const float phase3 = state == kFadingOut ? 1 - value : 0.0f;
  const float phase1 = state == kFadingIn ? (1 - value) * 2 : 0.0f;
  const float t = explosion_speed.time;
  const float dx = drift.AxisX().x, dy = drift.AxisX().y;

  auto rgb = [](uint32_t c, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>((c >> (8 * i)) & 0xFFu) / 255.0f;
  };
  float color1[3], color2[3];
  rgb(colour.Get(), color1);
  rgb(colour2.Get(), color2);
  const float shift[4] = {offset_a_.x - dx * t, offset_a_.y - dy * t, offset_b_.x - dx * t, offset_b_.y - dy * t};
  const float params[3] = {noise_contrast.Result(), noise_scale.Result(), noise_amount.Result()};
  const float time[2] = {frac, 1 - frac};
  const float third[2] = {phase3, 1 - phase3};

  target.SetTechnique("Main");
  target.BindImage("GradientTex");
  target.BindImage("NoiseTex");
  target.SetFloatArray("color1", color1, 3);
  target.SetFloatArray("color2", color2, 3);
  target.SetFloatArray("noise_shift", shift, 4);
  target.SetFloatArray("noise_params", params, 3);
  target.SetFloatArray("time", time, 2);
  target.SetFloatArray("phase_3rd", third, 2);
  target.SetFloat("phase_1st", phase1);
  return drawable;
}

void KL_ExplosionConstructor::ReadLegacyTiming(ReadContext& ctx, int32_t) {
  for (uint32_t& v : legacy_) ctx.archive->ReadUInt(&v);
}

void KL_ExplosionConstructor::ConvertOlder(ReadContext&, int32_t version) {
  if (version >= 2) return;
  auto* line = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag));
  if (!line) return;
  const uint32_t a = legacy_[0], b = legacy_[1], c = legacy_[2], d = legacy_[3], e = legacy_[4];
  const uint32_t hidden = static_cast<uint32_t>((uint64_t{d} + e) / 10);
  line->hidden.min.Set(hidden);
  line->hidden.max.Set(hidden);
  line->shown.min.Set(b / 10);
  line->shown.max.Set(b / 10);
  line->fade_in.Set(a / 10);
  line->fade_out.Set(c / 10);
  timing.Assign(kRandom);
  timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
}

}  // namespace zv
