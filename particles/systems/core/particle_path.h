// Particles along a path: a stream born at the start of a spline path and led along it to
// its end, spread across it within a band that can widen and narrow along the path, and
// wobbling across it harmonically or with smooth noise. A path particle's age is the
// distance it has travelled and its life the path's length, so the look's ramps run along
// the path.
#pragma once

#include "document/smart_path.h"
#include "particles/systems/core/emitters.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

class MRV_ParticlePath : public StoredLevel<MRV_ParticlePath, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_ParticlePath";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = MRV_ParticlePath;
    return Fields(Custom("points", &C::ReadPoints, &C::WritePoints), Stored("rate", &C::rate, &MRV_EvenImitter::rate),
                  Stored("path_speed", &C::path_speed), Stored("speed_jitter", &C::speed_jitter),
                  Stored("width", &C::width), Stored("wobble_mode", &C::wobble_mode),
                  Stored("wobble_frequency", &C::wobble_frequency), Stored("start_width", &C::start_width),
                  Stored("end_width", &C::end_width), Stored("width_in_until", &C::width_in_until),
                  Stored("width_out_from", &C::width_out_from));
  }

  MRV_ParticlePath();
  MRV_ParticlePath(const MRV_ParticlePath&) = default;

  // "points" by name as "x,y,z;x,y,z;..." (each point's tangents a third of the way to
  // its neighbours, as an editor adds them).
  bool SetField(std::string_view name, std::string_view text) override;
  std::optional<std::string> FieldText(std::string_view name) const override;

  // The look's resources, one part, and the path's chords.
  void AttachMech(ParticleMech* mech) override;
  void Emit(float dt) override;
  // The time a particle of speed factor 1 needs to cross the path.
  float WarmUpTime() const override;
  // Wobble, band ramps, the tracker and the look's ramps of a particle at the start.
  void InitParticle(EngineParticle& p);

  SplinePath path;
  MRV_EvenImitter rate;
  MediaSpeedParam path_speed;                    // pixels per second along the path
  UINTSclaleTo<float> speed_jitter{0, -0.01f, 1.0f};
  MediaParamT<uint32_t> width;                   // of the band, pixels
  MediaParamT<int32_t> wobble_mode;              // 0 harmonic, else noise
  UINTSclaleTo<float> wobble_frequency{0, 0.02f};
  UINTSclaleTo<float> start_width{0, 0.01f};     // band factor at the start
  UINTSclaleTo<float> end_width{0, 0.01f};       // and at the end
  UINTSclaleTo<float> width_in_until{0, 0.01f};  // fractions of the path's length
  UINTSclaleTo<float> width_out_from{0, 0.01f};

 private:
  void ReadPoints(ReadContext& ctx, int32_t version);
  void WritePoints(WriteContext& ctx) const;
};

}  // namespace zv
