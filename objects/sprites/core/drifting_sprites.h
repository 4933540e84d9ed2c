// The drifting sprite objects: swarms that drift, swim, fly, flicker, sway or pulse inside
// the view rectangle. Each adds at most a few fields to the sprite level and its own
// InitParticle and UpdateParticle; the look, the count, the geometry and the drawing are
// the sprite level's. Motion runs on the view clock (dt its step, T its total) except
// where a rule says slide time (the clock's last time).
#pragma once

#include <cstdint>

#include "document/stored_level.h"
#include "objects/sprites/core/sprite_prop.h"

namespace zv {

// Light shafts that span the view's height, lean by an angle and wander sideways.
class KL_GodRayConstructor : public StoredLevel<KL_GodRayConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_GodRayConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("ray_angle", &KL_GodRayConstructor::ray_angle)); }

  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;

  MediaParamT<uint32_t> ray_angle{80};  // degrees
};

// Glints that drift slowly and swell as they brighten.
class KL_SparkleConstructor : public StoredLevel<KL_SparkleConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_SparkleConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  KL_SparkleConstructor();
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;
};

// Swimmers that cross the rectangle, turn (mirrored) once wholly outside and change
// speed at random at most once a second of slide time.
class KL_FishConstructor : public StoredLevel<KL_FishConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_FishConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_FishConstructor;
    return Fields(Stored("max_speed_x", &C::max_speed_x), Stored("max_speed_y", &C::max_speed_y));
  }

  bool NeedsKeyFrame(int) const override { return changed; }
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;

  float max_speed_x = 80;  // pixels per second
  float max_speed_y = 50;
};

// Fish whose speeds never drop below 70 % of the maximum (a bird always climbs or dives).
class KL_BirdConstructor : public StoredLevel<KL_BirdConstructor, KL_FishConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_BirdConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  void UpdateParticle(SpriteParticle& sprite) override;
};

// Fish that fade with the time line and come back elsewhere after each hidden phase.
class KL_GhostConstructor : public StoredLevel<KL_GhostConstructor, KL_FishConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_GhostConstructor";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() { return Fields().ThenConvert(&KL_GhostConstructor::ConvertOlder); }

  KL_GhostConstructor();
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;

  bool was_hidden = false;  // not stored

 private:
  // Version 1 had no time line of its own: a random one that fades in and out in 1.5 s.
  void ConvertOlder(ReadContext& ctx, int32_t version);
};

// Slow banks of fog that drift, bounce off the edges, pulse and turn a little each frame.
class KL_FogConstructor : public StoredLevel<KL_FogConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_FogConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_FogConstructor;
    return Fields(Stored("max_speed_x", &C::max_speed_x), Stored("max_speed_y", &C::max_speed_y));
  }

  KL_FogConstructor();
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;

  float max_speed_x = 40;
  float max_speed_y = 40;
};

// Flashes that appear at a random place and angle, flicker and fade, then stay dark for a
// random wait.
class KL_LightingConstructor : public StoredLevel<KL_LightingConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_LightingConstructor";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_LightingConstructor;
    return Fields(Stored("wait_min", &C::wait_min).Since(2), Stored("wait_max", &C::wait_max).Since(2))
        .ThenConvert(&C::RunOnRandomTimeLine);
  }

  KL_LightingConstructor();
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;
  uint32_t ApplyAlpha(uint32_t argb) const override { return argb; }

  // The dark time in seconds: the minimum when it is not below the maximum, else a
  // random whole number of hundredths between the two.
  float RandomWait() const;

  MediaParamT<uint32_t> wait_min{100};  // hundredths of a second
  MediaParamT<uint32_t> wait_max{500};

 private:
  // Whatever was stored, the object runs on a random time line.
  void RunOnRandomTimeLine(ReadContext& ctx, int32_t version);
};

// Blades standing on the bottom edge, swaying about their feet.
class KL_GrassConstructor : public StoredLevel<KL_GrassConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_GrassConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("sway_amplitude", &KL_GrassConstructor::sway_amplitude)); }

  KL_GrassConstructor();
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;
  // The time line fades the blades only in time mode 1 (by default it slows their sway).
  uint32_t ApplyAlpha(uint32_t argb) const override;

  float sway_amplitude = 3;  // degrees
};

// The lean of a swaying sprite: tan(c x amplitude degrees).
float SwayLean(float c, float amplitudeDegrees);

}  // namespace zv
