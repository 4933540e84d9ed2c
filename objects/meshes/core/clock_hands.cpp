#include "objects/meshes/core/clock_hands.h"

#include <ctime>

namespace zv {
namespace {

bool RuntimeLocalTime(LocalClockTime* out) {
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return false;
  // One thread draws: the runtime's shared result is not raced.
  const std::tm* local = std::localtime(&now);
  if (!local) return false;
  *out = {local->tm_hour, local->tm_min, local->tm_sec};
  return true;
}

LocalTimeSource& Source() {
  static LocalTimeSource source = &RuntimeLocalTime;
  return source;
}

}  // namespace

void SetLocalTimeSource(LocalTimeSource source) { Source() = source ? source : &RuntimeLocalTime; }

bool ReadLocalTime(LocalClockTime* out) { return Source()(out); }

float ZO_ClockArrow::Angle(int32_t kind, const LocalClockTime& time) {
  const float minutes = static_cast<float>(time.minutes);
  if (kind == kHour) return (static_cast<float>(time.hours % 12) + minutes / 60.0f) * 30.0f;
  return (static_cast<float>(time.seconds) / 60.0f + minutes) * 6.0f;
}

void ZO_ClockArrow::Apply(KL_Frame& node) {
  LocalClockTime time;
  if (ReadLocalTime(&time)) angle_ = Angle(kind_, time);
  // The node goes on to apply its parent: a world left as it was would be taken through
  // the parent a second time, so an unreadable time shows the last angle instead.
  node.world = node.local * RotationYDegrees(angle_);
}

ZO_Static::ZO_Static(MediaRectangle& rect, MediaParamT<uint32_t>& size)
    : rect_(rect),
      size_(size),
      size_matrix_(UniformScaling(static_cast<float>(size.Get()))),
      position_matrix_(Matrix::Translation(static_cast<float>(rect.extra1.Get()), static_cast<float>(rect.extra2.Get()), 0)) {
  controls_.AttachValueCallback(size_, &ZO_Static::SetSize);
  controls_.AppendCallback(rect_, &ZO_Static::RectangleMoved);
}

void ZO_Static::Apply(KL_Frame& node) { node.world = size_matrix_ * node.local * position_matrix_; }

void ZO_Static::SetSize(uint32_t size) {
  PlaceEdges();
  size_matrix_ = UniformScaling(static_cast<float>(size));
}

void ZO_Static::RectangleMoved() {
  PlaceEdges();
  position_matrix_ = Matrix::Translation(static_cast<float>(rect_.extra1.Get()), static_cast<float>(rect_.extra2.Get()), 0);
}

void ZO_Static::PlaceEdges() {
  // Whole pixels, as the edges are stored; a size past the int range keeps to it.
  const uint32_t size = size_.Get();
  const int64_t half = static_cast<int64_t>(size / 2);
  const int64_t cx = rect_.extra1.Get(), cy = rect_.extra2.Get();
  auto place = [](MediaParamT<int32_t>& edge, int64_t v) {
    v = v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v;
    edge.Assign(static_cast<int32_t>(v));
    edge.Undo().OnParamChanged(nullptr);  // its undo record follows; no other control is told
  };
  place(rect_.left, cx - half);
  place(rect_.right, cx + half);
  place(rect_.top, cy - half);
  place(rect_.bottom, cy + half);
}

}  // namespace zv
