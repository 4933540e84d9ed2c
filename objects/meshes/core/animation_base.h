// KL_AnimationBase: an animation component of the 3D mesh objects. A transform node owns
// one; when the node is updated, the component sets the node's world matrix from the
// node's local matrix and its own state (the node then applies its parent's world).
// Angles are kept in degrees.
#pragma once

#include <cmath>

#include "render/core/matrix.h"
#include "render/core/transform_node.h"

namespace zv {

class KL_AnimationBase : public FrameController {
 public:
  void Apply(KL_Frame& node) override = 0;
};

inline Matrix RotationXDegrees(float degrees) { return Matrix::RotationAxis({1, 0, 0}, DegreesToRadians(degrees)); }
inline Matrix RotationYDegrees(float degrees) { return Matrix::RotationAxis({0, 1, 0}, DegreesToRadians(degrees)); }
inline Matrix RotationZDegrees(float degrees) { return Matrix::RotationZ(DegreesToRadians(degrees)); }
inline Matrix UniformScaling(float s) { return Matrix::Scaling(s, s, s); }

}  // namespace zv
