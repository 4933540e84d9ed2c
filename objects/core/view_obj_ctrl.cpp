#include "objects/core/view_obj_ctrl.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"
#include "objects/core/view_size.h"

namespace zv {
namespace {

// A pixel edge from a fraction of the view: truncated toward zero and kept to 32 bits, as
// the platform converts a float to an unsigned integer; a value that fits no integer gives 0.
int32_t EdgePixels(float v) {
  if (!(v > -9.2e18f && v < 9.2e18f)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

}  // namespace

float RandomUnit() { return static_cast<float>(CrtRand()) / 32767.0f; }

KL_ViewObjCtrl::KL_ViewObjCtrl() {
  UpdatePixelRect();
  AttachCallbacks();
}

KL_ViewObjCtrl::KL_ViewObjCtrl(const KL_ViewObjCtrl& other)
    : StoredLevel(other),
      speed(other.speed),
      view_flag(other.view_flag),
      left_fraction(other.left_fraction),
      right_fraction(other.right_fraction),
      top_fraction(other.top_fraction),
      bottom_fraction(other.bottom_fraction),
      raw_step(other.raw_step) {
  UpdatePixelRect();
  AttachCallbacks();
}

void KL_ViewObjCtrl::AttachCallbacks() {
  callbacks_.AttachValueCallback(pixel_rect.left, &KL_ViewObjCtrl::SetLeftFraction);
  callbacks_.AttachValueCallback(pixel_rect.right, &KL_ViewObjCtrl::SetRightFraction);
  callbacks_.AttachValueCallback(pixel_rect.top, &KL_ViewObjCtrl::SetTopFraction);
  callbacks_.AttachValueCallback(pixel_rect.bottom, &KL_ViewObjCtrl::SetBottomFraction);
}

// A view without size keeps the fraction: dividing by it would turn the rectangle into NaN
// for good (an object is built before any picture is fitted, in tools and tests).
void KL_ViewObjCtrl::SetLeftFraction(int32_t left) {
  const float w = CurrentViewSize().width;
  if (w != 0) left_fraction = static_cast<float>(left) / w;
}
void KL_ViewObjCtrl::SetRightFraction(int32_t right) {
  const float w = CurrentViewSize().width;
  if (w != 0) right_fraction = static_cast<float>(right) / w;
}
void KL_ViewObjCtrl::SetTopFraction(int32_t top) {
  const float h = CurrentViewSize().height;
  if (h != 0) top_fraction = static_cast<float>(top) / h;
}
void KL_ViewObjCtrl::SetBottomFraction(int32_t bottom) {
  const float h = CurrentViewSize().height;
  if (h != 0) bottom_fraction = static_cast<float>(bottom) / h;
}

void KL_ViewObjCtrl::UpdatePixelRect() {
  const ViewSize view = CurrentViewSize();
  // Each Set notifies when the edge changes; the edge's callback then stores the fraction
  // back from the whole pixels.
  pixel_rect.left.Set(EdgePixels(left_fraction * view.width));
  pixel_rect.right.Set(EdgePixels(right_fraction * view.width));
  pixel_rect.top.Set(EdgePixels(top_fraction * view.height));
  pixel_rect.bottom.Set(EdgePixels(bottom_fraction * view.height));
}

void KL_ViewObjCtrl::Reset() {
  time_step = 0;
  raw_step = 0;
  last_time = 0;
  total_time = 0;
}

ScreenQuad KL_ViewObjCtrl::GetViewRect() const {
  return ScreenQuad::FromRect(GetLeftPixels(), GetTopPixels(), GetRightPixels(), GetBottomPixels());
}

void KL_ViewObjCtrl::AdvanceTime(float t) {
  const float raw = std::fabs(t - last_time);
  raw_step = std::min(raw, 0.1f);
  time_step = std::min(raw, 0.2f);
  last_time = t;
  time_step = SpeedFactor() * time_step;
  total_time += time_step;
}

Vec3 KL_ViewObjCtrl::RandomPoint() const {
  const ViewSize v = CurrentViewSize();
  const float left = v.width * left_fraction, right = v.width * right_fraction;
  const float top = v.height * top_fraction, bottom = v.height * bottom_fraction;
  const float x = RandomUnit() * (right - left) + left;
  const float y = RandomUnit() * (bottom - top) + top;
  return {x, y, 0};
}

Vec3 KL_ViewObjCtrl::RandomPointInside(float halfWidth, float halfHeight) const {
  const ViewSize v = CurrentViewSize();
  const float left = v.width * left_fraction + halfWidth, right = v.width * right_fraction - halfWidth;
  const float top = v.height * top_fraction + halfHeight, bottom = v.height * bottom_fraction - halfHeight;
  const float x = RandomUnit() * (right - left) + left;
  const float y = RandomUnit() * (bottom - top) + top;
  return {x, y, 0};
}

float KL_ViewObjCtrl::GetLeftPixels() const { return left_fraction * CurrentViewSize().width; }
float KL_ViewObjCtrl::GetRightPixels() const { return right_fraction * CurrentViewSize().width; }
float KL_ViewObjCtrl::GetTopPixels() const { return top_fraction * CurrentViewSize().height; }
float KL_ViewObjCtrl::GetBottomPixels() const { return bottom_fraction * CurrentViewSize().height; }

float KL_ViewObjCtrl::TimeLineValue() const {
  const MRV_Timing* line = timing.TimeLine();
  return line ? line->GetValue() : 1.0f;
}

int32_t KL_ViewObjCtrl::TimeLineState() const {
  const MRV_Timing* line = timing.TimeLine();
  return line ? line->GetState() : kShown;
}

}  // namespace zv
