// A fireball at one place: quads at the object's position drawn through an effect that
// colours a scrolling noise texture through a gradient texture. Its phases follow the
// time line: it grows and brightens while the time line fades in, burns while shown,
// fades while it fades out, and starts over after each hidden phase.
#pragma once

#include <cstdint>

#include "document/crt_random.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "objects/sprites/core/fx_sprite_levels.h"

namespace zv {

class KL_ExplosionConstructor : public StoredLevel<KL_ExplosionConstructor, KL_StatBaseFXCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_ExplosionConstructor";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_ExplosionConstructor;
    return Fields(Stored("noise_contrast", &C::noise_contrast).Notified(),
                  Stored("noise_scale", &C::noise_scale).Notified(),
                  Stored("noise_amount", &C::noise_amount).Notified(), Stored("drift", &C::drift),
                  Stored("explosion_speed", &C::explosion_speed),
                  CustomRead("legacy_timing", &C::ReadLegacyTiming).Until(1), Stored("seed", &C::seed),
                  Stored("random_offsets", &C::random_offsets), Stored("colour2", &C::colour2))
        .ThenConvert(&C::ConvertOlder);
  }

  struct Offset {
    float x = 0, y = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
  };

  KL_ExplosionConstructor();

  void Reset() override;
  void UpdateParticle(SpriteParticle& sprite) override;
  // Placed at the view's centre when unplaced, then the first offset.
  void LoadResources() override;
  // The effect, "GradientTex" (the sprite image) and "NoiseTex" (the second image).
  void DeclareResources(ResourceList& list) const override;
  // The effect's values for this frame (the offsets move on each whole second); false
  // when an image is missing.
  bool SetEffectParams(DrawTarget& target) override;

  // The next noise offset into B: random, or the next of the series the seed gives (the
  // same series in every run). The series has a generator of its own, so reseeding it
  // leaves the rest of the show's random numbers alone.
  void NewOffset();

  const Offset& offset_a() const { return offset_a_; }
  const Offset& offset_b() const { return offset_b_; }
  int32_t sequence_counter() const { return sequence_counter_; }

  UINTSclaleTo<float> noise_contrast{21, -0.01f, 1.0f};
  UINTSclaleTo<float> noise_scale{15, 0.01f};
  UINTSclaleTo<float> noise_amount{42, 0.01f};
  MediaDirection drift{0};               // the way the noise scrolls
  MediaSpeedParam explosion_speed;       // factor value x 0.005; its clock is the explosion's
  MediaParamT<uint32_t> seed{0};
  MediaParamT<int32_t> random_offsets{0};  // nonzero: offsets are not repeatable
  SmartCOLORREF colour2{0};

 private:
  void RestartSeries();
  // Version 1 kept the phases' durations here (fade in, shown, fade out and two parts of
  // the hidden time, in thousandths of a second).
  void ReadLegacyTiming(ReadContext& ctx, int32_t version);
  void ConvertOlder(ReadContext& ctx, int32_t version);

  Offset offset_a_, offset_b_;
  float last_whole_second_ = 0;
  int32_t sequence_counter_ = 1;
  uint32_t legacy_[5] = {};
  CrtRandom series_;
  uint32_t series_seed_ = 0;
  int32_t series_drawn_ = 0;  // pairs drawn from series_ since it was seeded
};

}  // namespace zv
