// Wandering particles: a fixed number of particles drifting inside a rectangle, changing
// course at random and steering back when they leave it; they never age. Fireflies are
// wanderers that leave glowing trails: a tracer emits short-lived trail particles of a
// look of their own at every wanderer and draws them under the wanderers.
#pragma once

#include "particles/systems/core/emitters.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

class MRV_BrownAnimation : public StoredLevel<MRV_BrownAnimation, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_BrownAnimation";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = MRV_BrownAnimation;
    return Fields(Stored("count", &C::count), Stored("motion", &C::motion), Stored("change_rate", &C::change_rate),
                  Stored("steer_time", &C::steer_time), Stored("region", &C::region, &MRV_RectImitter::area));
  }

  MRV_BrownAnimation();
  MRV_BrownAnimation(const MRV_BrownAnimation& other);

  // The look's resources, one part, and the wanderers.
  void AttachMech(ParticleMech* mech) override;
  // The base reset (a pre-run, or an empty list), then the wanderers again: a system on a
  // time line that is not continuous still shows them.
  void Reset() override;
  void Update(float t) override;
  void Emit(float) override {}
  // As many wanderers as the count says (new ones in the region, extra ones from the end).
  void Fill();

  MediaParamT<uint32_t> count;
  UINTSclaleTo<float> motion{0, 0.04f};
  UINTSclaleTo<float> change_rate{0, 0.02f, 0.1f};  // course changes per second
  UINTSclaleTo<float> steer_time{0, 0.02f, 0.02f};  // seconds a course change takes
  MRV_RectImitter region;
  MediaSpeedParam brown_speed;  // the time step's factor; not stored

 protected:
  // What the wanderers read at every step: this system's own parameters.
  const WandererSettings brownian_{&region.area, &motion, &change_rate, &steer_time};

  // The wanderers' quads in part `part`: the size is a percentage of the image here.
  void WriteWandererQuads(size_t part);
};

// The trails of the fireflies.
class MRV_ParticleTracer {
 public:
  static constexpr int32_t kVersion = 3;
  // Its fields that the composer and tests set by name (with the prefix "trail_").
  static constexpr auto StoredFields() {
    using T = MRV_ParticleTracer;
    return Fields(Stored("rate", &T::rate, &MRV_EvenImitter::rate), Stored("lifetime", &T::lifetime),
                  Stored("spread", &T::spread), Stored("drift", &T::drift),
                  Stored("invert_gravity", &T::invert_gravity));
  }

  MRV_ParticleTracer() = default;
  // The settings and the look; the trail starts empty.
  MRV_ParticleTracer(const MRV_ParticleTracer& other);

  // At every wanderer, the trail particles due for a step dt (`size` is the wanderers'
  // size), then the trail steps.
  void Emit(float size, float dt, EngineParticleList& wanderers);
  void InitParticle(EngineParticle& p, Vec3 centre, float size);

  void Read(ReadContext& ctx);
  void Write(WriteContext& ctx) const;

  MRV_CircleImitter emitter;
  MRV_EvenImitter rate;
  ParticleProps look;
  UINTSclaleTo<float> lifetime{0, 0.01f};  // seconds; 0: no trail
  UINTSclaleTo<float> spread{0, 0.01f};    // emitter diameter per pixel of wanderer size
  UINTSclaleTo<float> drift{0, 0.02f, -1.0f};
  UINTSclaleTo<float> gravity{0, 5.0f};    // not stored
  MediaParamT<int32_t> invert_gravity;
  EngineParticleList trail;
};

class MRV_Firefly : public StoredLevel<MRV_Firefly, MRV_BrownAnimation> {
 public:
  static constexpr char16_t kTag[] = u"MRV_Firefly";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    return Fields(Custom("tracer", &MRV_Firefly::ReadTracer, &MRV_Firefly::WriteTracer))
        .ThenConvert(&MRV_Firefly::ConvertOlder);
  }

  MRV_Firefly() = default;
  MRV_Firefly(const MRV_Firefly&) = default;

  // The trail's fields go by "trail_" and their own name.
  bool SetField(std::string_view name, std::string_view text) override;
  std::optional<std::string> FieldText(std::string_view name) const override;

  // Both looks' resources, two parts (the trail under the fireflies), and the wanderers.
  void AttachMech(ParticleMech* mech) override;
  void Update(float t) override;
  void Render(ParticleDrawTarget& target) override;
  bool NeedsBackground() const override;

  MRV_ParticleTracer tracer;

 private:
  void ReadTracer(ReadContext& ctx, int32_t version);
  void WriteTracer(WriteContext& ctx) const;
  // Version 1 kept one look for both: the trail takes the first image, the colour and
  // the effect; the fireflies keep the second image.
  void ConvertOlder(ReadContext& ctx, int32_t version);
};

}  // namespace zv
