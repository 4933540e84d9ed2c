// Fireworks: bursts launched from the origin generator's position. Each launch sends
// rockets out in every direction as emitter particles; every rocket leaves sparks along
// its flight by the birth rule, which fade and grow as they drift. KL_FireworkSimple is
// the firework the documents hold (KL_Firework is its level of shared behaviour and has
// no record of its own).
#pragma once

#include "particles/core/origin_generator.h"

namespace zv {

// The cores (layer 0) into one texture of the off-screen target and the halos (layer 1)
// into the other, both with the first image, then the scene, halos and cores together
// with "Main" (fireworks and lightning).
void RenderCoresAndHalos(DrawTarget& target, const QuadLayers& layers);

class KL_Firework : public KL_ParticleOriginGenerator {
 public:
  // Rockets per launch at most: a stored count cannot flood the frame.
  static constexpr uint32_t kMaxRockets = 1000;

  KL_Firework();
  KL_Firework(const KL_Firework&) = default;

  // Two layers; the stored emitters are not used (rockets are the emitters).
  void PrepareRuntime(QuadLayers* layers) override;
  // Origin clock, rockets and sparks stepped, sparks born, launches, then the quads.
  void Update(float t, QuadLayers* layers) override;
  void Render(DrawTarget& target, const QuadLayers& layers) override;
  bool DrawsThroughTargetInEveryMode() const override { return true; }  // cores and halos

  // Gives a rocket its flight of `duration` seconds.
  virtual void InitRocket(GeneratorParticle& rocket, float duration) = 0;

  // Launches due at this frame: in cycle mode N rockets once per visible phase, flying one
  // cycle; otherwise one rocket every 0.5 / N s of clock, flying 0.5 s.
  void Launch();
  void FillFireworkQuads(QuadLayers* layers) const;

  MediaParamT<uint32_t> rocket_count;            // N
  MediaParamT<uint32_t> particle_size;           // pixels
  UINTSclaleTo<float> launch_speed{0, 4.0f};
  UINTSclaleTo<float> halo_factor{0, 0.04f, 1.0f};
  UINTSclaleTo<float> gravity{0, 4.0f};          // not stored
  uint8_t launch_armed = 1;
  float next_launch = 0;
};

class KL_FireworkSimple : public StoredLevel<KL_FireworkSimple, KL_Firework, KL_ParticleOriginGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_FireworkSimple";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_FireworkSimple;
    return Fields(Stored("rocket_count", &C::rocket_count), Stored("particle_size", &C::particle_size),
                  Stored("launch_speed", &C::launch_speed).Notified(), Stored("halo_factor", &C::halo_factor).Notified());
  }

  KL_FireworkSimple() = default;
  KL_FireworkSimple(const KL_FireworkSimple&) = default;

  // A spark: born at the time line's value of opacity, it fades by one unit and grows by
  // the spread over its lifetime, drifting at a random speed. With no lifetime it ends at
  // its first step, unseen.
  void InitParticle(GeneratorParticle& spark, const GeneratorParticle& rocket) override;
  void InitRocket(GeneratorParticle& rocket, float duration) override;
};

}  // namespace zv
