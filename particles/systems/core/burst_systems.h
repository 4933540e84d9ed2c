// The burst family: particles shot from a point into a sector (optionally a 3D cone, or
// from a disc through a focus), with gravity. A burst emits a fixed count over its time
// line's progress; a fountain emits at a rate. The presets: fire (accelerating along its
// direction), water jet and light beams.
#pragma once

#include "particles/systems/core/emitters.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

class MRV_BurstPtclSys : public StoredLevel<MRV_BurstPtclSys, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_BurstPtclSys";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = MRV_BurstPtclSys;
    return Fields(Stored("point", &C::emitter, &MRV_PointImitter::point), Stored("count", &C::count),
                  Stored("burst_speed", &C::burst_speed), Stored("distance", &C::distance),
                  Stored("three_d", &C::three_d), Stored("direction", &C::sector).Notified(),
                  Stored("spread", &C::sector, &MediaSector::spread), Stored("gravity", &C::gravity),
                  Stored("invert_gravity", &C::invert_gravity), Stored("aimed", &C::aimed).Since(2),
                  Stored("radius", &C::radius).Since(2),
                  CustomRead("older_ramps", &C::SetOlderRamps).Until(2));
  }

  MRV_BurstPtclSys();
  MRV_BurstPtclSys(const MRV_BurstPtclSys&) = default;

  // Starts empty: a burst is never pre-run.
  void Reset() override;
  void AttachMech(ParticleMech* mech) override;
  // The count released by the time line's progress.
  void Emit(float dt) override;
  // Kinematics, life and ramps, direction, start offset, speed and gravity.
  virtual void InitParticle(EngineParticle& p);
  // The sector's direction on the screen: (cos, -sin, 0) of its angle.
  Vec3 ScreenDirection() const;

  MRV_PointImitter emitter;
  MediaParamT<uint32_t> count;
  UINTSclaleTo<float> burst_speed{0, 4.0f};  // pixels per second
  MediaParamT<uint32_t> distance;            // lifetime = distance / speed
  MediaParamT<int32_t> three_d;
  MediaSector sector;
  UINTSclaleTo<float> gravity{0, 5.0f};  // pixels per second squared, along y
  MediaParamT<int32_t> invert_gravity;
  MediaParamT<int32_t> aimed;  // nonzero: from a disc through a focus
  MediaParamT<uint32_t> radius;
  int32_t emitted = 0;

 protected:
  // The ramps of the records before the property block stored them (the block, when the
  // record has one, is read afterwards and wins).
  void SetOlderRamps(ReadContext& ctx, int32_t version);
};

class MRV_FontainPtclSys : public StoredLevel<MRV_FontainPtclSys, MRV_BurstPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"MRV_FontainPtclSys";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = MRV_FontainPtclSys;
    return Fields(Stored("rate", &C::rate, &MRV_EvenImitter::rate),
                  CustomRead("burst_fields", &C::ReadFirstVersion).Until(1))
        .BaseLevelSince(2);
  }

  MRV_FontainPtclSys() = default;
  MRV_FontainPtclSys(const MRV_FontainPtclSys&) = default;

  // At the rate, over the time line's progress.
  void Emit(float dt) override;

  MRV_EvenImitter rate;

 private:
  // Version 1 kept the burst fields (no count) in its own level and went on with the
  // control level.
  void ReadFirstVersion(ReadContext& ctx, int32_t version);
};

class KL_PtclFire : public StoredLevel<KL_PtclFire, MRV_FontainPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"KL_PtclFire";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_PtclFire;
    return Fields(Stored("fire_mode", &C::fire_mode), Stored("fire_value1", &C::fire_value1),
                  Stored("fire_value2", &C::fire_value2), Stored("fire_value3", &C::fire_value3));
  }

  KL_PtclFire() = default;
  KL_PtclFire(const KL_PtclFire&) = default;

  // The burst rule, then the flames accelerate along their direction.
  void InitParticle(EngineParticle& p) override;

  // Stored and copied; the player does not use them.
  MediaParamT<int32_t> fire_mode;
  MediaParamT<uint32_t> fire_value1, fire_value2, fire_value3;
};

class KL_WaterJet : public StoredLevel<KL_WaterJet, MRV_FontainPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"KL_WaterJet";
  static constexpr int32_t kVersion = 0;
  static constexpr auto StoredFields() { return Fields(); }
};

class KL_LightBeams : public StoredLevel<KL_LightBeams, MRV_FontainPtclSys> {
 public:
  static constexpr char16_t kTag[] = u"KL_LightBeams";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }
};

}  // namespace zv
