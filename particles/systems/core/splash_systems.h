// The splash family: particles released from a rectangle or a sector and sent off in a
// direction. A splash releases a fixed count over its time line's progress; a spray emits
// at a rate and is pre-run at a reset. The presets: drifting fog and soft bokeh lights.
#pragma once

#include "particles/systems/core/emitters.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

class MRV_SplashPtclSys : public StoredLevel<MRV_SplashPtclSys, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_SplashPtclSys";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = MRV_SplashPtclSys;
    return Fields(Stored("emitter_area", &C::area_emitter, &MRV_RectImitter::area),
                  Stored("origin", &C::sector_emitter, &MRV_SectorImitter::point),
                  Stored("radius", &C::sector_emitter, &MRV_SectorImitter::radius),
                  Stored("direction", &C::sector_emitter, &MRV_SectorImitter::sector).Notified(),
                  Stored("spread", &C::sector_emitter, &MRV_SectorImitter::sector, &MediaSector::spread),
                  Stored("selector", &C::selector), Stored("count", &C::count),
                  CustomRead("older_life", &C::ReadOlderLife).Until(1), Stored("lifetime", &C::lifetime).Since(2),
                  Stored("motion_direction", &C::motion).Since(2).Notified(),
                  Stored("motion_spread", &C::motion, &MediaSector::spread).Since(2),
                  Stored("motion_speed", &C::motion_speed).Since(2));
  }

  MRV_SplashPtclSys() = default;
  MRV_SplashPtclSys(const MRV_SplashPtclSys&) = default;

  // Starts empty: a splash is never pre-run.
  void Reset() override;
  void AttachMech(ParticleMech* mech) override;
  // The count released by the time line's progress.
  void Emit(float dt) override;
  // The emitter the selector picks.
  const MRV_ImetterGeom& Emitter() const;
  // Life, ramps, kinematics and the motion of a new particle.
  void InitSplashParticle(EngineParticle& p);

  MRV_RectImitter area_emitter;
  MRV_SectorImitter sector_emitter;
  MediaParamT<int32_t> selector;  // 0 the area, else the sector
  MediaParamT<uint32_t> count;
  TimeParam lifetime;
  MediaSector motion;
  UINTSclaleTo<float> motion_speed{0, 1.0f};  // pixels per second
  int32_t emitted = 0;

 protected:
  // Version 1 stored the ramps as three times and a flag after the count: the size jitter,
  // a value of no use, t1, t2, t3 and the flag.
  void ReadOlderLife(ReadContext& ctx, int32_t version);
};

class MRV_SprayPtclSys : public StoredLevel<MRV_SprayPtclSys, MRV_SplashPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"MRV_SprayPtclSys";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = MRV_SprayPtclSys;
    return Fields(Stored("rate", &C::rate, &MRV_EvenImitter::rate),
                  CustomRead("splash_fields", &C::ReadFirstVersion).Until(1))
        .BaseLevelSince(2);
  }

  MRV_SprayPtclSys() = default;
  MRV_SprayPtclSys(const MRV_SprayPtclSys&) = default;

  // Pre-run like every steady system (a slide opens on a full spray).
  void Reset() override { MRV_ParticleSystemCtrl::Reset(); }
  // At the rate, over the time line's progress.
  void Emit(float dt) override;

  MRV_EvenImitter rate;

 private:
  // Version 1 kept the area and the older life fields in its own level and went on with the
  // control level.
  void ReadFirstVersion(ReadContext& ctx, int32_t version);
};

class KL_PtclFog : public StoredLevel<KL_PtclFog, MRV_SprayPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"KL_PtclFog";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("fog_value", &KL_PtclFog::fog_value)); }

  // Slow scales: spin 0.0005, motion 0.01 pixels a second and rate 0.01 a second per unit.
  KL_PtclFog();
  KL_PtclFog(const KL_PtclFog&) = default;

  float WarmUpTime() const override { return 8.0f; }

  MediaParamT<uint32_t> fog_value;  // stored and copied; the player does not use it
};

class KL_BokehLights : public StoredLevel<KL_BokehLights, MRV_SprayPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"KL_BokehLights";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("bokeh_value", &KL_BokehLights::bokeh_value)); }

  MediaParamT<int32_t> bokeh_value;  // stored and copied; the player does not use it
};

}  // namespace zv
