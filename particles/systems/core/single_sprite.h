// Single-sprite objects: the particle-system machinery (look, textures, effect, glow,
// blend techniques, run-time object) drawing exactly one textured quad. The static object
// fades with its time line and may turn about its centre (the older text objects are built
// on it); the path object walks one sprite back and forth along a polyline.
#pragma once

#include "document/smart_path.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

// One quad given by four corners: C0 left top, C1 left bottom, C2 right top, C3 right bottom.
class MRV_SingleParticle : public StoredLevel<MRV_SingleParticle, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_SingleParticle";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("corners", &MRV_SingleParticle::corners)); }

  MRV_SingleParticle() = default;
  MRV_SingleParticle(const MRV_SingleParticle&) = default;

  // The look's resources, then one part holding one quad, written by InitParticle.
  void AttachMech(ParticleMech* mech) override;
  // The quad's corners and texture coordinates (its colours follow every frame).
  virtual void InitParticle();

  MediaQuad corners;
};

class MRV_StaticObject : public StoredLevel<MRV_StaticObject, MRV_SingleParticle> {
 public:
  static constexpr char16_t kTag[] = u"MRV_StaticObject";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("turn_speed", &MRV_StaticObject::turn_speed),
                  Stored("turn_direction", &MRV_StaticObject::turn_direction));
  }

  MRV_StaticObject();
  MRV_StaticObject(const MRV_StaticObject&) = default;

  // The colour at the time line's value, and the turn about the quad's centre.
  void Update(float t) override;
  void Emit(float) override {}

  MediaSpeedParam turn_speed;  // degrees per second (0.4 a unit); 0 stops the turn
  MediaParamT<int32_t> turn_direction;  // 0 the angle grows, else it shrinks
  float angle = 0;  // degrees
};

// A system over a polyline of points with a walker that goes back and forth along it.
class MRV_ParticlePathCtrl : public StoredLevel<MRV_ParticlePathCtrl, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_ParticlePathCtrl";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Custom("points", &MRV_ParticlePathCtrl::ReadPoints, &MRV_ParticlePathCtrl::WritePoints));
  }

  MRV_ParticlePathCtrl() = default;
  MRV_ParticlePathCtrl(const MRV_ParticlePathCtrl&) = default;

  // "points" by name as "x,y,z;x,y,z;...".
  bool SetField(std::string_view name, std::string_view text) override;
  std::optional<std::string> FieldText(std::string_view name) const override;

  // The look's resources, then the walk's samples from the points, and the walk restarts.
  void AttachMech(ParticleMech* mech) override;
  void RestartWalk() { walker = PolylineWalker{}; }

  SmartPath<DX_SmartPnt> path;
  PolylineWalker walker;

 private:
  void ReadPoints(ReadContext& ctx, int32_t version);
  void WritePoints(WriteContext& ctx) const;
};

class MRV_SigleObjectPath : public StoredLevel<MRV_SigleObjectPath, MRV_ParticlePathCtrl> {
 public:
  static constexpr char16_t kTag[] = u"MRV_SigleObjectPath";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("path_speed", &MRV_SigleObjectPath::path_speed),
                  Stored("orientation", &MRV_SigleObjectPath::orientation));
  }

  MRV_SigleObjectPath();
  MRV_SigleObjectPath(const MRV_SigleObjectPath&) = default;

  void Reset() override { RestartWalk(); }
  void AttachMech(ParticleMech* mech) override;
  // One step of the walk and the sprite's quad there.
  void Update(float t) override;
  void Emit(float) override {}

  MediaSpeedParam path_speed;       // pixels added to the walk every frame (0.1 a unit)
  MediaParamT<int32_t> orientation;  // 0 upright, 1 along the path, 2 mirrored moving left, 3 mirrored moving down
};

}  // namespace zv
