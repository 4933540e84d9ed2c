// KL_ParticleRctRgnGenerator: the generators that own a rectangle of the picture.
// KL_FallingStars: shooting stars that appear at random inside it, fly one way while they
// fade in and out, and leave trails of small particles born along their flight.
#pragma once

#include "particles/core/tex_particle_generator.h"

namespace zv {

class KL_ParticleRctRgnGenerator : public StoredLevel<KL_ParticleRctRgnGenerator, KL_TexParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_ParticleRctRgnGenerator";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("region", &KL_ParticleRctRgnGenerator::region)); }

  KL_ParticleRctRgnGenerator() = default;
  KL_ParticleRctRgnGenerator(const KL_ParticleRctRgnGenerator&) = default;

  // The bounds: the first corner gives left and top, the last right and bottom.
  float Left() const { return region.corners[0].Get().x; }
  float Top() const { return region.corners[0].Get().y; }
  float Right() const { return region.corners[3].Get().x; }
  float Bottom() const { return region.corners[3].Get().y; }

  MediaQuad region;
};

// Layers of the falling stars.
enum FallingStarsLayer : size_t { kStarLayer = 0, kTrailLayer = 1, kStarHaloLayer = 2, kTrailHaloLayer = 3 };

// The falling stars' record keeps the region inside its own level and goes on with the
// textured level: the region generator has no level of its own in it.
class KL_FallingStars : public StoredLevel<KL_FallingStars, KL_ParticleRctRgnGenerator, KL_TexParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_FallingStars";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_FallingStars;
    return Fields(Stored("star_speed", &C::star_speed).Notified(), Stored("star_rate", &C::star_rate),
                  Stored("direction", &C::direction), Stored("star_size", &C::star_size),
                  Stored("halo_factor", &C::halo_factor).Notified(),
                  Stored("visible_time", &C::visible_time).Notified(),
                  Stored("fade_in_time", &C::fade_in_time).Notified(),
                  Stored("fade_out_time", &C::fade_out_time).Notified(), Stored("region", &C::region))
        .ThenConvert(&C::AfterRead);
  }
  // New stars beyond this many live ones wait: a stored rate cannot flood the frame.
  static constexpr size_t kMaxStars = 4096;

  KL_FallingStars();
  KL_FallingStars(const KL_FallingStars&) = default;

  bool NeedsBackground() const override { return true; }
  // Four layers; the stored emitters are not used (the stars are the emitters).
  void PrepareRuntime(QuadLayers* layers) override;
  // The base step (stars and trails move, age and die), new stars, then the quads.
  void Update(float t, QuadLayers* layers) override;
  // Stars and trails into one texture of the target, the halos into the other, then both
  // over the scene with "Main".
  void Render(DrawTarget& target, const QuadLayers& layers) override;
  bool DrawsThroughTargetInEveryMode() const override { return true; }  // cores and halos

  // Trails along each star's path, then 0 to 2 x the stars due at random places.
  void SpawnStars();
  void FillStarQuads(QuadLayers* layers) const;

  UINTSclaleTo<float> star_speed{0, 8.0f};       // pixels per second
  PerSecondCounterRnd star_rate{0, 0.02f};       // stars per second; `last` is the last star's time
  MediaDirection direction;                      // flight direction (y turned up the screen)
  MediaParamT<uint32_t> star_size;               // pixels
  UINTSclaleTo<float> halo_factor{0, 0.04f, 1.0f};
  TimeParam visible_time;
  TimeParam fade_in_time;
  TimeParam fade_out_time;

 private:
  // The direction's axes follow the angle read.
  void AfterRead(ReadContext& ctx, int32_t version);
};

}  // namespace zv
