// The clock's animation components: ZO_ClockArrow turns a hand to the local time, and
// ZO_Static stands the clock body at the centre of its rectangle at its size, keeping the
// rectangle's edges at centre +- size / 2.
#pragma once

#include <cstdint>

#include "document/control_holder.h"
#include "document/media_params.h"
#include "objects/meshes/core/animation_base.h"

namespace zv {

struct LocalClockTime {
  int hours = 0;    // 0 .. 23
  int minutes = 0;  // 0 .. 59
  int seconds = 0;  // 0 .. 60
};
// Fills the local time; false when it cannot be had.
using LocalTimeSource = bool (*)(LocalClockTime* out);
// The C runtime's local time is the default; null puts it back.
void SetLocalTimeSource(LocalTimeSource source);
bool ReadLocalTime(LocalClockTime* out);

class ZO_ClockArrow : public KL_AnimationBase {
 public:
  enum Kind : int32_t { kMinute = 0, kHour = 1 };
  explicit ZO_ClockArrow(int32_t kind) : kind_(kind) {}

  // The hand's angle in degrees clockwise from twelve.
  static float Angle(int32_t kind, const LocalClockTime& time);
  // world = local x rotation about y by the hand's angle. A time that cannot be read keeps
  // the angle last shown.
  void Apply(KL_Frame& node) override;

 private:
  int32_t kind_;
  float angle_ = 0;
};

class ZO_Static : public KL_AnimationBase {
 public:
  // At the centre of `rect` (its two further values), scaled by `size`.
  ZO_Static(MediaRectangle& rect, MediaParamT<uint32_t>& size);

  // world = size matrix x local x position matrix.
  void Apply(KL_Frame& node) override;

  const Matrix& size_matrix() const { return size_matrix_; }
  const Matrix& position_matrix() const { return position_matrix_; }

 private:
  void SetSize(uint32_t size);
  void RectangleMoved();
  // The edges centre +- size / 2, kept with their own undo record only.
  void PlaceEdges();

  MediaRectangle& rect_;
  MediaParamT<uint32_t>& size_;
  Matrix size_matrix_;
  Matrix position_matrix_;
  ControlHolder<ZO_Static> controls_{this};
};

}  // namespace zv
