// Transform nodes: a local matrix, a world matrix computed from an optional controller or
// from the local matrix and the parent, passed on to the children.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "render/core/matrix.h"

namespace zv {

class KL_Frame;

// An animation component that writes a node's world matrix itself.
class FrameController {
 public:
  virtual ~FrameController() = default;
  virtual void Apply(KL_Frame& frame) = 0;
};

struct MRV_Frame {
  Matrix world;
  Matrix local;
};

class KL_Frame : public MRV_Frame {
 public:
  KL_Frame() = default;
  // A copy shares the controller and the (non-owned) children, as parts copied for drawing do.
  KL_Frame(const KL_Frame&) = default;
  KL_Frame& operator=(const KL_Frame&) = default;
  virtual ~KL_Frame() = default;

  // World = controller's result, or local; then x parent when given; children follow.
  void Update(const Matrix* parent);
  void AddChild(KL_Frame* child) { children_.push_back(child); }

  void SetController(std::shared_ptr<FrameController> controller) {
    controller_ = std::move(controller);
  }
  FrameController* controller() const { return controller_.get(); }
  const std::list<KL_Frame*>& children() const { return children_; }

  // The bounding sphere of the mesh drawn at the node (copies scaled to a size in pixels
  // measure against it); zero where no mesh says otherwise.
  float radius = 0;
  Vec3 centre{};
  // The cull flag of a node a mesh is drawn at: set, counter-clockwise faces are culled;
  // clear, clockwise ones. Animations that mirror a node turn it over.
  int32_t flag = 1;

 private:
  std::shared_ptr<FrameController> controller_;
  std::list<KL_Frame*> children_;
};

// translation(-point) x rotation(axis, degrees) x translation(point).
Matrix RotateAboutPoint(Vec3 point, float degrees, Vec3 axis);
// (length, 0, 0) rotated about z by -(first + r x (second - first)) degrees, r = rand()/32767.
Vec3 RandomDirectionZ(float length, float first, float second);
// As RandomDirectionZ, then rotated about y by a second draw centred on zero.
Vec3 RandomDirectionCone(float length, float first, float second);
// Rotation about z that turns from's xy direction into to's; identity for parallel vectors.
Matrix RotationBetween(Vec3 from, Vec3 to);

}  // namespace zv
