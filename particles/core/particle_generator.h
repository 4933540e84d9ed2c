// KL_ParticleGenerator: the base description of the generator family. It owns the stored
// emitters and the live particles, steps every life process once per frame, and gives the
// birth rule along moving emitters.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>

#include "document/abobj_constructor.h"
#include "document/media_params.h"
#include "document/runtime_factory.h"
#include "document/stored_level.h"
#include "render/core/declared_resources.h"
#include "render/core/draw_target.h"
#include "render/core/geometry_indices.h"
#include "particles/core/generator_particle.h"
#include "render/core/quad_layers.h"

namespace zv {

// A list of particles that keeps the nodes of the dead ones for the next births: once it
// has held as many particles as it will hold, births and deaths allocate nothing.
class ParticleList {
 public:
  using Iterator = std::list<GeneratorParticle>::iterator;
  using ConstIterator = std::list<GeneratorParticle>::const_iterator;

  ParticleList() = default;
  ParticleList(const ParticleList& other) : live_(other.live_) {}
  ParticleList& operator=(const ParticleList& other) {
    live_ = other.live_;
    return *this;
  }

  // A particle at `at` appended to the list (a spare node when there is one).
  GeneratorParticle& Append(Vec3 at);
  // Runs every particle's processes; the ones that end go to the spare nodes.
  void Step(float dt);
  void Clear() { spare_.splice(spare_.end(), live_); }
  // Keeps the first n particles; the others go to the spare nodes.
  void TruncateTo(size_t n) {
    if (n < live_.size()) spare_.splice(spare_.end(), live_, std::next(live_.begin(), static_cast<long>(n)), live_.end());
  }

  size_t size() const { return live_.size(); }
  bool empty() const { return live_.empty(); }
  Iterator begin() { return live_.begin(); }
  Iterator end() { return live_.end(); }
  ConstIterator begin() const { return live_.begin(); }
  ConstIterator end() const { return live_.end(); }
  GeneratorParticle& front() { return live_.front(); }
  const GeneratorParticle& front() const { return live_.front(); }
  GeneratorParticle& back() { return live_.back(); }

 private:
  std::list<GeneratorParticle> live_;
  std::list<GeneratorParticle> spare_;
};

// The emitters' stored form: an int32 count, then x, y, z (float32) of each; as text,
// "x,y,z;x,y,z;...". Each stored point becomes a particle there whose previous position
// stays at the origin, so the first births spread from the origin to it.
struct EmitterListForm {
  static constexpr std::string_view kName = "points";
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, ParticleList& list, OnRead);
  static void Write(WriteContext& ctx, const ParticleList& list);
  static bool Parse(std::string_view text, ParticleList& list);
  static std::string Text(const ParticleList& list);
};

// The object's time line value (1 without a time line).
float TimeLineValueOf(const MRV_RenderObjData& data);

class KL_ParticleGenerator : public StoredLevel<KL_ParticleGenerator, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_ParticleGenerator";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_ParticleGenerator;
    return Fields(StoredAs<EmitterListForm>("emitters", &C::emitters).Since(2),
                  Stored("lifetime", &C::lifetime).Since(3).Notified(), Stored("rate", &C::rate).Since(3),
                  Stored("spread", &C::spread).Since(3).Notified(), Stored("speed", &C::speed).Since(3).Notified(),
                  Stored("emit", &C::emit).Since(3))
        .ThenConvert(&C::ConvertOlder);
  }

  KL_ParticleGenerator();
  KL_ParticleGenerator(const KL_ParticleGenerator& other);

  // The run-time object the family's RuntimeFactory makes around a clone; none without one.
  MRV_RenderObj* CreateRuntimeObject() override;

  // One frame at local time t: the time step, then every process of the emitters and of
  // the particles. `layers` is the run-time object's quad store (null without one).
  virtual void Update(float t, QuadLayers* layers);
  // Draws the layers written by Update.
  virtual void Render(DrawTarget& target, const QuadLayers& layers) {}
  // What the generator samples (declared_resources.h); the run-time object loads it once.
  virtual void DeclareResources(ResourceList& list) {}
  // What was loaded for the declared images, before PrepareRuntime.
  virtual void TakeResourceFacts(const ResourceFacts& facts) {}
  // The device-free part of preparing the run-time object (layers, start processes).
  virtual void PrepareRuntime(QuadLayers* layers) {}
  virtual bool HitTest(float x, float y) const { return false; }
  virtual bool NeedsBackground() const { return false; }
  virtual void InitParticle(GeneratorParticle& particle, const GeneratorParticle& emitter);
  virtual KL_ParticleGenerator* Clone() const = 0;

  // The time step of the generator clock (time ran back: 0; at most 0.2 s; times 1.0).
  float StepClock(float t) { return time_scale.Advance(t); }
  // The birth rule: whole births due since the last (the fraction carries), spread along
  // each emitter's path; none while kMaxLiveParticles live.
  void Births(float t);

  // What one layer of quads draws: more particles would never show.
  static constexpr size_t kMaxLiveParticles = kMaxQuadsPer16BitPart;

  UINTSclaleTo<float> lifetime;      // seconds
  PerSecondCounter rate;             // births per second; `last` is the time of the last birth
  UINTSclaleTo<float> spread;        // per leaf
  UINTSclaleTo<float> speed;         // largest initial speed
  MediaParamT<int32_t> emit;         // nonzero: the birth rule runs
  MediaSpeedParam time_scale;        // never stored: 1.0; its clock is the generator clock
  ParticleList emitters;
  ParticleList particles;

 private:
  // Versions 1 and 2 stored none of the values: they take the values of those days.
  void ConvertOlder(ReadContext& ctx, int32_t version);
};

}  // namespace zv
