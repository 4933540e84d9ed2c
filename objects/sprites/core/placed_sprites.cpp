/*
 * Keeps a sprite at a stored centre and derives its turned axes and bounding box from it.
 * CreateRuntimeObject settles the centre first, and InitParticle then builds the turn, the axes
 * and the box that GetViewRect reports. The flower's sway reuses that turn and leaves the box
 * alone.
 */
#include "objects/sprites/core/placed_sprites.h"

#include <cmath>

#include "document/crt_random.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/core/view_size.h"

namespace zv {
namespace {

// An edge of the placement, told to its undo control only.
void SetEdge(MediaParamT<int32_t>& edge, float value) {
  edge.Assign(TruncateToInt32(value));
  edge.Undo().OnParamChanged(nullptr);
}

}  // namespace

MRV_RenderObj* KL_StatObjConstructor::CreateRuntimeObject() {
  if (placed == 0) {
    const ViewSize view = CurrentViewSize();
    SetCentre(TruncateToInt32(view.width) / 2, TruncateToInt32(view.height) / 2);
    // Later calls then keep a centre that has been moved since.
    placed = 1;
  }
  return RuntimeFactory<KL_BaseSpriteProp>::Create(*this);
}

ScreenQuad KL_StatObjConstructor::GetViewRect() const {
  return ScreenQuad::FromRect(static_cast<float>(placement.left.Get()), static_cast<float>(placement.top.Get()),
                              static_cast<float>(placement.right.Get()), static_cast<float>(placement.bottom.Get()));
}

void KL_StatObjConstructor::InitParticle(SpriteParticle& s) {
  s.position = {CentreX(), CentreY(), 0};
  ApplySizeRule(s, size.Get());
  Pack(s);
  turn = Matrix::RotationZ(static_cast<float>(angle.Get()) * (-kPi / 180));
  s.x_axis = TurnVector({1, 0, 0}, turn);
  s.y_axis = TurnVector({0, 1, 0}, turn);
  // Half extents of the turned box: a 40 by 10 half size at 90 degrees gives 10 across x and 40
  // across y.
  const float acrossX = std::fabs(s.half_width * s.x_axis.x) + std::fabs(s.half_height * s.y_axis.x);
  const float acrossY = std::fabs(s.half_height * s.y_axis.y) + std::fabs(s.half_width * s.x_axis.y);
  SetEdge(placement.left, s.position.x - acrossX);
  SetEdge(placement.right, s.position.x + acrossX);
  SetEdge(placement.top, s.position.y - acrossY);
  SetEdge(placement.bottom, s.position.y + acrossY);
}

KL_FlowerConstructor::KL_FlowerConstructor() {
  timing.time_mode.Set(2);
  timing.flags |= 0x1;
  class_marker = 6;
}

void KL_FlowerConstructor::UpdateParticle(SpriteParticle& s) {
  const float c = std::sin(sprite_speed.time + s.velocity.y);
  const float lean = SwayLean(c, sway_amplitude);
  s.y_axis = TurnVector({lean, 1, 0}, turn);
  // Shifting the centre against the lean holds the foot still: with no turn, a half height of 50
  // and a lean of 0.1, the centre moves by -5, the foot by 0 and the top by -10.
  s.position.x = CentreX() - s.x_axis.x * s.half_height * lean;
  s.position.y = CentreY() - s.x_axis.y * s.half_height * lean;
}

uint32_t KL_DischargeConstructor::NextFrame(uint32_t index) const {
  // With one frame the loop below could never find a different one.
  if (frame_count < 2) return 0;
  // The generator reaches every remainder, so this ends.
  for (;;) {
    const uint32_t frame = static_cast<uint32_t>(CrtRand()) % frame_count;
    if (frame != index) return frame;
  }
}

}  // namespace zv
