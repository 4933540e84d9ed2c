/*
 * Flies one butterfly frame by frame. Apply builds the body's matrix from the present state, hands
 * the wings their flap matrices, moves the position and steps the four approaching quantities.
 * Steer runs last, so its new targets first act in the next frame. The body must be applied before
 * its wings, or they show the previous beat.
 */
#include "objects/meshes/core/butterfly_flight.h"

#include <cmath>

#include "document/crt_random.h"
#include "objects/core/view_size.h"
#include "objects/meshes/core/mesh_obj_ctrl.h"

namespace zv {

void Approached::Step(float dt) {
  // The sign of rate must already point at the target, or the value runs away from it. From 50 to
  // 100 at rate 250, a step of 0.1 s gives 75 and one of 0.3 s stops at 100.
  if (current == target) return;
  const bool below = current < target;
  current += dt * rate;
  if (below ? current > target : current < target) current = target;
}

void ZO_ButterflyWing::Apply(KL_Frame& node) {
  node.world = node.local * matrix;
  node.flag = cull;
}

ZO_Butterfly::ZO_Butterfly(KL_3D_Obj_Ctrl& owner)
    : pitch(RotationXDegrees(10)), mirror(Matrix::Scaling(-1, 1, 1)), owner_(owner) {
  const Vec3 p = owner_.RandomPoint();
  x = p.x;
  y = p.y;
  z = p.z;
  const float h = 360.0f * RandomUnit();
  heading = {h, h, 350};
  controls_.AttachValueCallback(owner_.size, &ZO_Butterfly::SetSize);
}

ZO_Butterfly::~ZO_Butterfly() = default;

void ZO_Butterfly::SetSize(uint32_t size) { size_matrix = UniformScaling(static_cast<float>(size) / 100.0f); }

void ZO_Butterfly::Apply(KL_Frame& node) {
  const float dt = owner_.time_step;
  Matrix world = RotationYDegrees(heading.current) * node.local;

  // Banks into a turn while the heading is off its target.
  const float off = heading.current - heading.target;
  // In a long turn the bank hovers near 25 degrees: reaching it resets the target to 0 below, and
  // the next frame sets it again. Within 5 degrees of the heading it levels out.
  if (off < -5 || off > 5) bank.SetTarget(off < -5 ? 25.0f : -25.0f);
  // Slow flight lifts the nose.
  if (forward.current < 100) world = RotationXDegrees((1 - forward.current / 100) * 15) * world;
  world = pitch * world;
  world = RotationZDegrees(bank.current) * world;
  if (bank.current == bank.target) bank.SetTarget(0);

  flap_angle += dt * 7 * flap_speed;
  if (flap_angle > flap_max) flap_speed = -160;
  if (flap_angle < flap_min) flap_speed = 100;
  // The body bobs against the beat of its wings.
  world = Matrix::Translation(0, flap_angle * -3 / 45, 0) * world;
  wing1_->matrix = RotationZDegrees(flap_angle);
  wing2_->matrix = wing1_->matrix * mirror;
  wing1_->cull = flap_angle > 0;
  wing2_->cull = flap_angle < 0;

  x += forward.current * std::cos(DegreesToRadians(heading.current)) * dt;
  y += vertical.current * dt;
  z = 0;
  world = world * Matrix::Translation(x, y, 0);

  vertical.Step(dt);
  bank.Step(dt);
  heading.Step(dt);
  forward.Step(dt);

  Steer(owner_.total_time);
  node.world = size_matrix * world;
}

void ZO_Butterfly::Steer(float total) {
  const ViewSize view = CurrentViewSize();
  // y grows towards the bottom edge, so a positive vertical speed brings the butterfly back from
  // above the top.
  if (y < view.height * owner_.top_fraction) {
    requested_mode = 1;
    vertical.SetTarget(100);
  } else if (y > view.height * owner_.bottom_fraction) {
    requested_mode = 0;
    vertical.SetTarget(-190);
  }
  const bool pastLeft = x < view.width * owner_.left_fraction;
  if (pastLeft || x > view.width * owner_.right_fraction) {
    heading.target = pastLeft ? 0.0f : -180.0f;
    heading.rate = 350;
    // Comes after the new target and rate, because it takes its sign from one and its size from
    // the other.
    heading.SignTowards();
    forward.SetTarget(300);
  }

  if (requested_mode != mode) {
    if (requested_mode == 1) {
      // Glides once the wings have come up past half their lowest stroke.
      flap_max = 0;
      if (flap_angle < flap_min * 0.5f) {
        mode = 1;
        // Leaves a slow downward drift: 100 becomes −1, which is 7 degrees per second.
        flap_speed = std::fabs(flap_speed) / -100;
      }
    } else {
      flap_max = -flap_min;
      mode = 0;
      // At forward speed 300 the random speed lies between −160 and 50.
      flap_speed = forward.current <= 20 ? 160 : -160 + RandomUnit() * (forward.current / 3 - 50 + 160);
    }
    // No random decision is made while a change of mode is pending.
    return;
  }
  if (total - last_decision <= 0.25f) return;
  switch (CrtRand() % 5) {
    case 0:
      requested_mode = 0;
      vertical.SetTarget(RandomUnit() * 190 - 190);
      break;
    case 1:
      requested_mode = 1;
      vertical.SetTarget(RandomUnit() * 50 + 100);
      break;
    case 2:
      requested_mode = 0;
      forward.SetTarget(RandomUnit() * 325 - 25);
      break;
    default:  // 3 or 4: turn, when flapping along a settled heading
      if (mode == 0 && heading.current == heading.target) {
        heading.rate = RandomUnit() * 300 + 50;
        const bool back = CrtRand() % 2 == 0;
        // Picks a heading of 155 to 205 degrees, leftwards, or −25 to 25, rightwards.
        heading.target = back ? RandomUnit() * 50 + 155 : RandomUnit() * 50 - 25;
        heading.SignTowards();
      }
      break;
  }
  last_decision = total;
}

}  // namespace zv
