// Where the engine-family systems' particles start and how many a step brings: geometric
// emitters make fresh particles at points of a shape, counters turn elapsed time into a
// whole number of particles, and the burst rule counts by the progress of a time line.
// Emitters are members of their systems; the systems' levels store their parameters.
#pragma once

#include <cstdint>

#include "document/media_params.h"
#include "particles/systems/core/engine_particle_list.h"

namespace zv {

class MRV_ImetterGeom {
 public:
  virtual ~MRV_ImetterGeom() = default;
  // `count` fresh particles (no routines) appended to the births of `into`; fewer when the
  // list has no room for them all.
  void Emit(int64_t count, EngineParticleList& into) const;

 protected:
  virtual Vec3 NextPoint() const = 0;
};

class MRV_PointImitter : public MRV_ImetterGeom {
 public:
  MediaParamT<Vec3> point;

 protected:
  Vec3 NextPoint() const override { return point.Get(); }
};

// Uniform between the first and the last corner (y drawn first); a reversed rectangle
// still gives points between the two.
class MRV_RectImitter final : public MRV_ImetterGeom {
 public:
  MediaQuad area;

 protected:
  Vec3 NextPoint() const override;
};

// Uniform in radius (not in area) around the centre.
class MRV_CircleImitter final : public MRV_ImetterGeom {
 public:
  MediaParamT<Vec3> centre;
  float diameter = 0;

 protected:
  Vec3 NextPoint() const override;
};

// Within `radius` of the origin, inside the sector direction +- spread / 2.
class MRV_SectorImitter final : public MRV_PointImitter {
 public:
  MediaSector sector;
  MediaParamT<uint32_t> radius;

 protected:
  Vec3 NextPoint() const override;
};

class MRV_ImetterCaunter {
 public:
  virtual ~MRV_ImetterCaunter() = default;
  virtual int32_t Count(float t) = 0;

  float accumulator = 0;
};

// A steady rate (value x 0.2 per second by default); the fraction left over carries to the
// next step, so a rate gives its number over any second however the steps fall.
class MRV_EvenImitter final : public MRV_ImetterCaunter {
 public:
  int32_t Count(float t) override;

  UINTSclaleTo<float> rate{100, 0.2f};
};

// The burst rule: a hidden time line starts the burst again; otherwise the particles due
// at this progress of the time line that were not emitted yet.
int32_t CountByProgress(uint32_t count, int32_t& emitted, float progress, int32_t timelineState);

}  // namespace zv
