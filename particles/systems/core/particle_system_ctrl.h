// MRV_ParticleSystemCtrl: the base description of the engine-family particle systems
// (bursts, fountains, splashes, sprays and their presets, particles through space and
// along paths, rain on glass, wanderers and fireflies, and the single-sprite objects). It
// owns the look of its particles, a speed with its own clock and the live particles; its
// subclasses decide when and how particles are born. Every frame it steps the particles,
// lets the subclass emit and writes one quad per particle into the run-time object's part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "particles/systems/core/engine_particle_list.h"
#include "particles/systems/core/particle_draw_target.h"
#include "particles/systems/core/particle_parts.h"
#include "particles/systems/core/particle_props.h"

namespace zv {

class MRV_ParticleSystemCtrl;

// What a system's run-time object gives its description: the mesh parts it draws, and the
// device resources of a look (the textures of its images, which fill the look's sprites,
// its effect and its glow surface).
class ParticleMech {
 public:
  virtual ParticleParts& Parts() = 0;
  virtual void LoadLook(ParticleProps& look) = 0;

 protected:
  ~ParticleMech() = default;
};

class MRV_ParticleSystemCtrl : public StoredLevel<MRV_ParticleSystemCtrl, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"MRV_ParticleSystemCtrl";
  static constexpr int32_t kVersion = 5;
  static constexpr auto StoredFields() {
    using C = MRV_ParticleSystemCtrl;
    return Fields(CustomRead("legacy_properties", &C::ReadLegacyProperties).Until(4),
                  Custom("properties_version", &C::ReadPropertiesVersion, &C::WritePropertiesVersion).Since(5),
                  Stored("texture_name", &C::properties, &ParticleProps::texture_name).Since(5),
                  Custom("properties", &C::ReadProperties, &C::WriteProperties).Since(5),
                  Stored("speed", &C::speed).Since(5));
  }

  // The longest pre-run at a reset: a warm-up time that is not a usable number of steps
  // (a path crossed at speed 0) runs this long instead of for ever.
  static constexpr float kMaxWarmUpTime = 60.0f;
  static constexpr float kWarmUpStep = 0.1f;

  MRV_ParticleSystemCtrl();
  // The look and the speed; the particles and the run-time object are not copied.
  MRV_ParticleSystemCtrl(const MRV_ParticleSystemCtrl& other);

  // The look's fields are set and listed by name with the level's own.
  bool SetField(std::string_view name, std::string_view text) override;
  std::optional<std::string> FieldText(std::string_view name) const override;
  void ListFields(std::vector<FieldInfo>* fields) const override;

  int GetKind() const override { return 8; }
  // The family's run-time object around a clone (RuntimeFactory<MRV_ParticleSystemCtrl>);
  // none without a maker installed (the composer, the native tests).
  MRV_RenderObj* CreateRuntimeObject() override;
  // A continuous time line pre-runs the system for WarmUpTime; any other empties it.
  void Reset() override;

  // Keeps the run-time object and has it load the look's resources.
  virtual void AttachMech(ParticleMech* mech);
  // The frame at local time t.
  virtual void Update(float t);
  virtual void Render(ParticleDrawTarget& target);
  virtual bool HitTest(float x, float y) const { return false; }
  virtual MRV_ParticleSystemCtrl* Clone() const = 0;
  // New particles for a step dt.
  virtual void Emit(float dt) = 0;
  virtual float WarmUpTime() const { return 5.0f; }
  // Whether the drawing reads the scene drawn so far (the screen glow does).
  virtual bool NeedsBackground() const { return properties.glow_mode.Get() >= 2; }

  // The time line's value (1 without one) and state.
  float Progress() const;
  int32_t TimelineState() const;
  bool HasContinuousTimeline() const;
  // The warm-up's steps of 0.1 s for a warm-up time (bounded).
  static int WarmUpSteps(float warmUpTime);

  ParticleProps properties;
  MediaSpeedParam speed;  // its clock: step, system time, last time
  EngineParticleList particles;
  ParticleMech* mech = nullptr;

 protected:
  // The run-time object draws `parts` parts, each with no quads yet.
  void UseParts(size_t parts);
  // The births made for a step: each initialised in order, particle i pre-stepped by
  // i dt / n (so a stream shows no bands), all appended at the end.
  template <class Init>
  void SpawnStaggered(float dt, Init&& init);
  // The births, each initialised in order, appended without pre-stepping.
  template <class Init>
  void SpawnPlain(Init&& init);

 private:
  void ReadLegacyProperties(ReadContext& ctx, int32_t version);
  void ReadPropertiesVersion(ReadContext& ctx, int32_t version);
  void WritePropertiesVersion(WriteContext& ctx) const;
  void ReadProperties(ReadContext& ctx, int32_t version);
  void WriteProperties(WriteContext& ctx) const;

  int32_t stored_properties_version_ = ParticleProps::kVersion;
};

template <class Init>
void MRV_ParticleSystemCtrl::SpawnStaggered(float dt, Init&& init) {
  const size_t n = particles.BirthCount();
  if (n == 0) return;
  for (auto p = particles.BirthsBegin(); p != particles.BirthsEnd(); ++p) init(*p);
  size_t i = 0;
  for (auto p = particles.BirthsBegin(); p != particles.BirthsEnd(); ++p, ++i)
    p->Step(static_cast<float>(i) * dt / static_cast<float>(n));
  particles.AppendBirths();
}

template <class Init>
void MRV_ParticleSystemCtrl::SpawnPlain(Init&& init) {
  for (auto p = particles.BirthsBegin(); p != particles.BirthsEnd(); ++p) init(*p);
  particles.AppendBirths();
}

}  // namespace zv
