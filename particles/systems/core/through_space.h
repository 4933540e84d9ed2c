// Particles through space: born on a rectangle at depth 1 (flying towards the viewer) or 0
// (flying away), travelling in depth at 0.2 a second for 5 seconds, their quads scaled by
// 1 / depth about a vanishing point, the whole cloud slowly turning about it.
#pragma once

#include "particles/systems/core/emitters.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

class MRV_ThroughSpaceCtrl : public StoredLevel<MRV_ThroughSpaceCtrl, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_ThroughSpaceCtrl";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = MRV_ThroughSpaceCtrl;
    return Fields(Stored("rate", &C::rate, &MRV_EvenImitter::rate), Stored("birth_area", &C::emitter, &MRV_RectImitter::area),
                  Stored("turn_speed", &C::turn_speed), Stored("turn_direction", &C::turn_direction),
                  Stored("vanishing_point", &C::vanishing_point), Stored("away", &C::away),
                  Stored("space_speed", &C::space_speed).Since(2),
                  CustomRead("older_ramps", &C::SetOlderRamps).Until(2))
        .ThenConvert(&C::ConvertOlder);
  }

  // How long a particle flies, and how fast in depth.
  static constexpr float kLifetime = 5.0f;
  static constexpr float kDepthSpeed = 0.2f;

  MRV_ThroughSpaceCtrl();
  MRV_ThroughSpaceCtrl(const MRV_ThroughSpaceCtrl&) = default;

  void AttachMech(ParticleMech* mech) override;
  // Its own clock and turn; the quads scaled by their depth.
  void Update(float t) override;
  void Emit(float dt) override;

  MRV_RectImitter emitter;
  MRV_EvenImitter rate;
  MediaSpeedParam turn_speed;           // degrees per second (0.4 a unit)
  MediaParamT<int32_t> turn_direction;  // nonzero: the turn runs backwards
  MediaParamT<Vec3> vanishing_point;
  bool away = false;                    // true: away from the viewer
  MediaSpeedParam space_speed;          // the time step's factor (0.01 a unit)
  float angle = 0;                      // degrees

 private:
  void SetOlderRamps(ReadContext& ctx, int32_t version);
  // Version 1 ran at its frame speed: that becomes the system's speed.
  void ConvertOlder(ReadContext& ctx, int32_t version);
  void WriteQuads();
};

}  // namespace zv
