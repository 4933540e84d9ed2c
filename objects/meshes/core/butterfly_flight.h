// The butterfly's flight model: ZO_Butterfly moves and turns the body node of one
// butterfly about its owner's view rectangle, flaps its two wings (ZO_ButterflyWing, the
// controllers of the wing nodes) and, every quarter of a second or so, decides at random
// to climb, glide, change its speed or turn back. Four quantities (vertical speed,
// heading, bank and forward speed) each approach a target at a rate.
#pragma once

#include <cstdint>
#include <memory>

#include "document/control_holder.h"
#include "objects/meshes/core/animation_base.h"

namespace zv {

class KL_3D_Obj_Ctrl;

// A quantity that moves towards its target by `rate` per second.
struct Approached {
  float current = 0;
  float target = 0;
  float rate = 0;

  // rate = +|rate| when the target lies above the current value, else -|rate|.
  void SignTowards() { rate = target > current ? std::fabs(rate) : -std::fabs(rate); }
  void SetTarget(float t) {
    target = t;
    SignTowards();
  }
  // One step of dt seconds; passing the target stops on it.
  void Step(float dt);
};

class ZO_ButterflyWing : public KL_AnimationBase {
 public:
  // world = local x the wing's matrix; the node's cull flag is the wing's.
  void Apply(KL_Frame& node) override;

  Matrix matrix;
  int32_t cull = 1;
};

class ZO_Butterfly : public KL_AnimationBase {
 public:
  // A butterfly at a random point of the owner's rectangle, heading a random way.
  explicit ZO_Butterfly(KL_3D_Obj_Ctrl& owner);
  ~ZO_Butterfly() override;

  void Apply(KL_Frame& node) override;

  const std::shared_ptr<ZO_ButterflyWing>& wing1() const { return wing1_; }
  const std::shared_ptr<ZO_ButterflyWing>& wing2() const { return wing2_; }

  // Flight state (public for the tests of the flight model).
  float flap_angle = 0;
  float flap_speed = 100;
  float flap_max = 55;
  float flap_min = -55;
  float x = 0, y = 0, z = 0;
  Approached vertical{50, 50, 250};
  Approached heading;
  Approached bank{0, 0, 50};
  Approached forward{50, 50, 350};
  Matrix pitch;   // about x by 10 degrees
  Matrix mirror;  // x turned over: the second wing
  Matrix size_matrix;
  int32_t mode = 0;            // 0 flapping, 1 gliding
  int32_t requested_mode = 0;
  float last_decision = 0;

 private:
  void SetSize(uint32_t size);
  // Steps 11 to 13: the rectangle's edges, a change of mode, a fresh decision.
  void Steer(float total);

  KL_3D_Obj_Ctrl& owner_;
  std::shared_ptr<ZO_ButterflyWing> wing1_ = std::make_shared<ZO_ButterflyWing>();
  std::shared_ptr<ZO_ButterflyWing> wing2_ = std::make_shared<ZO_ButterflyWing>();
  ControlHolder<ZO_Butterfly> controls_{this};
};

}  // namespace zv
