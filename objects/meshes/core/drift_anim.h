// The drift of the scattered 3D objects: DriftParams is the block every copy of one
// object shares (size, direction, speed, sway, turn rate, spin); KL_SreamAnim moves one
// copy along the direction with a little sideways jitter and brings it back in at the
// opposite edge when it leaves the view; KL_LeafFallAnim adds the tumbling of a falling
// leaf and sets the copy's node to it. All copies read one process-wide drift time.
#pragma once

#include <cstdint>

#include "document/control_holder.h"
#include "document/media_param.h"
#include "objects/meshes/core/animation_base.h"

namespace zv {

// The time last handed to a scattered object's frame move.
float& DriftTime();

struct DriftParams {
  DriftParams();
  DriftParams(const DriftParams& other);
  DriftParams& operator=(const DriftParams&) = delete;

  // Stores the angle (whole degrees) and its direction vectors.
  void SetAngle(uint32_t degrees) { angle.Set(degrees); }

  MediaParamT<uint32_t> size{0};
  MediaParamT<uint32_t> angle{0};
  MediaParamT<uint32_t> speed{50};
  MediaParamT<uint32_t> sway{0};
  MediaParamT<uint32_t> turn_rate{0};
  MediaParamT<uint32_t> spin{100};
  // A = (cos a, -sin a), the way the copies drift (positive angles point up the picture);
  // B the same a quarter turn on, the way they sway.
  float ax = 1, ay = 0;
  float bx = 0, by = -1;

 private:
  void UpdateDirection(uint32_t degrees);

  ControlHolder<DriftParams> controls_{this};
};

class KL_SreamAnim : public KL_AnimationBase {
 public:
  // At a random point of the view, with its own jitter and speed factor.
  explicit KL_SreamAnim(const DriftParams& drift);

  // Steps the drift from the drift time; the node's world is not changed here.
  void Apply(KL_Frame& node) override;

  float x() const { return position.m[3][0]; }
  float y() const { return position.m[3][1]; }

  Matrix position;   // translation (x, y, 0)
  float jitter = 0;  // -1 .. 1: how far the copy sways off the direction
  float last_change = 0;
  float speed_factor = 0;
  float last = 0;
  float step = 0;

 protected:
  const DriftParams& drift_;
};

class KL_LeafFallAnim : public KL_SreamAnim {
 public:
  explicit KL_LeafFallAnim(const DriftParams& drift);

  // The drift, then the copy tumbled and swung about its place, scaled to the drift size.
  void Apply(KL_Frame& node) override;

  float tumble_rate[3] = {0, 0, 0};
  float tumble[3] = {0, 0, 0};
  float swing_rate[2] = {0, 0};
  float swing[2] = {0, 0};
};

}  // namespace zv
