/*
 * Moves a stream of sprites over the view rectangle and decides, edge by edge, what becomes of one
 * that reaches its border. UpdateParticle moves a sprite, then offers it to the top, bottom, left
 * and right edges until one handles it. An edge that takes hold writes its number into the sprite,
 * and the others pass it by until the number is -1 again. Pause, fade and re-entry state also
 * lives in the sprite, so the edge rules stay const. Rain runs the same step with its own
 * brightness held aside.
 */
#include "objects/sprites/core/flow_sprites.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"

namespace zv {

// ---- edges

bool KL_BoundControl::Outside(const SpriteParticle& s, const KL_FlowConstructor& f) const {
  // A negative half size counts by its magnitude. With a half height of 10 and the bottom at 600,
  // the sprite is outside once y passes 610.
  const float hw = std::fabs(s.half_width), hh = std::fabs(s.half_height);
  switch (edge) {
    case kEdgeTop: return f.GetTopPixels() > s.position.y + hh;
    case kEdgeBottom: return s.position.y - hh > f.GetBottomPixels();
    case kEdgeLeft: return f.GetLeftPixels() > s.position.x + hw;
    case kEdgeRight: return s.position.x - hw > f.GetRightPixels();
    default: return false;
  }
}

// Also true for a sprite wholly beyond the edge: with a half height of 10 and the bottom at 600,
// for every y above 590.
bool KL_BoundControl::Touches(const SpriteParticle& s, const KL_FlowConstructor& f) const {
  switch (edge) {
    case kEdgeTop: return f.GetTopPixels() > s.position.y - s.half_height;
    case kEdgeBottom: return s.position.y + s.half_height > f.GetBottomPixels();
    case kEdgeLeft: return f.GetLeftPixels() > s.position.x - s.half_width;
    case kEdgeRight: return s.position.x + s.half_width > f.GetRightPixels();
    default: return false;
  }
}

// Bounds of 500 and 1500 with a draw of 0.5 end the pause 1 s after total_time. They become floats
// before the subtraction, so a maximum below the minimum cannot wrap.
float KL_BoundControl::PauseEnd(const KL_FlowConstructor& f) const {
  const float lo = static_cast<float>(pause_min.Get()), hi = static_cast<float>(pause_max.Get());
  return RandomUnit() * (hi - lo) * 0.001f + lo * 0.001f + f.total_time;
}

bool KL_BoundControl::Apply(SpriteParticle& s, const KL_FlowConstructor& f) const {
  return s.edge != -1 ? ApplyHandled(s, f) : ApplyFree(s, f);
}

bool KL_BoundControl::ApplyHandled(SpriteParticle& s, const KL_FlowConstructor& f) const {
  if (s.edge != edge) return false;
  const bool across = Horizontal();
  float& p = across ? s.position.x : s.position.y;
  const float half = across ? s.half_width : s.half_height;
  const float low = across ? f.GetLeftPixels() : f.GetTopPixels();
  const float high = across ? f.GetRightPixels() : f.GetBottomPixels();
  const float dt = f.time_step;
  switch (mode.Get()) {
    case kBounce:
      // With a half height of 10 and the bottom at 600, y becomes 589; 599 no longer touches, so
      // the edge lets go. Holding the sprite until then keeps ApplyFree from reversing it again on
      // the next frame.
      if (p > high - half) p = high - half - 1;  // kept inside
      if (p < low + half) p = low + half + 1;
      if (!Touches(s, f)) s.edge = -1;
      return true;
    case kPauseThenBounce:
      // One pixel short of outside, so that the Outside test after the pause releases the sprite.
      if (p > high + half) p = high + half - 1;  // kept just outside
      if (p < low - half) p = low - half + 1;
      s.pause_clock += dt;
      if (s.pause_end >= s.pause_clock) return true;
      s.waiting = false;
      if (!Outside(s, f)) s.edge = -1;
      return true;
    case kLeave:
      break;
    default:
      return true;
  }
  // Already carried to the opposite edge: the sprite sits out the rest of its pause, then moves
  // while it fades in.
  if (s.reentering) {
    s.pause_clock += dt;
    if (s.pause_end < s.pause_clock) {
      s.waiting = false;
      if (s.alpha_factor < 1)
        s.alpha_factor = fade_in.Get() == 0 ? 1.0f : std::min(1.0f, s.alpha_factor + 1000.0f / fade_in.Get() * dt);
      if (s.alpha_factor >= 1) {
        s.edge = -1;
        s.reentering = 0;
      }
    }
    return true;
  }
  // A fade_out of 500 and a step of 0.02 s take off 0.04 per frame, so 25 frames in all; 0 hides
  // the sprite at once and avoids dividing by zero.
  if (s.alpha_factor > 0)
    s.alpha_factor = fade_out.Get() == 0 ? 0.0f : std::max(0.0f, s.alpha_factor - 1000.0f / fade_out.Get() * dt);
  // The edge lets go but the sprite waits in place, so that ApplyFree, finding it outside with a
  // factor of 0, can carry it over. The pause already runs from here.
  if (s.alpha_factor <= 0) {
    s.edge = -1;
    s.pause_end = PauseEnd(f);
    s.pause_clock = f.total_time;
    s.waiting = true;
  }
  return true;
}

bool KL_BoundControl::ApplyFree(SpriteParticle& s, const KL_FlowConstructor& f) const {
  float& sign = Horizontal() ? s.aux.x : s.aux.y;
  switch (mode.Get()) {
    case kBounce:
      if (!Touches(s, f)) return false;
      sign = -sign;
      s.edge = edge;
      return true;
    case kPauseThenBounce:
      if (!Outside(s, f)) return false;
      sign = -sign;
      s.pause_end = PauseEnd(f);
      s.pause_clock = f.total_time;
      s.waiting = true;
      s.edge = edge;
      return true;
    case kLeave:
      break;
    default:
      return false;
  }
  if (!Outside(s, f)) return false;
  if (s.alpha_factor > 0) {
    s.edge = edge;  // it fades out in the next frames
    return true;
  }
  // Out of sight: carried just beyond the opposite edge, at a random place along it.
  const float left = f.GetLeftPixels(), right = f.GetRightPixels();
  const float top = f.GetTopPixels(), bottom = f.GetBottomPixels();
  // The one pixel keeps the opposite edge from finding the sprite outside and sending it straight
  // back.
  switch (edge) {
    case kEdgeTop: s.position.y = bottom + s.half_height - 1; break;
    case kEdgeBottom: s.position.y = top - s.half_height + 1; break;
    case kEdgeLeft: s.position.x = right + s.half_width - 1; break;
    case kEdgeRight: s.position.x = left - s.half_width + 1; break;
    default: break;
  }
  if (Horizontal())
    s.position.y = RandomUnit() * (bottom - top) + top;
  else
    s.position.x = RandomUnit() * (right - left) + left;
  // Makes ApplyHandled finish the pause and fade in instead of fading out.
  s.reentering = 1;
  s.edge = edge;
  return true;
}

// ---- flow

KL_FlowConstructor::KL_FlowConstructor() {
  timing.flags |= 0x1;
  class_marker = 1;
  callbacks_.AttachValueCallback(angle, &KL_FlowConstructor::SetAngle);
}

KL_FlowConstructor::KL_FlowConstructor(const KL_FlowConstructor& other)
    : StoredLevel(other),
      angle(other.angle),
      drift(other.drift),
      change_rate(other.change_rate),
      flow_speed(other.flow_speed),
      orientation(other.orientation),
      top_edge(other.top_edge),
      bottom_edge(other.bottom_edge),
      left_edge(other.left_edge),
      right_edge(other.right_edge) {
  // The copy needs a callback bound to itself. The direction and its vectors are not copied, as
  // SetAngle derives them from the angle and speed.
  callbacks_.AttachValueCallback(angle, &KL_FlowConstructor::SetAngle);
}

// The speed is baked into flow_vector_, so a changed flow_speed counts only once this runs again.
// The subtraction is done in double because an angle above 360 would wrap as unsigned.
void KL_FlowConstructor::SetAngle(uint32_t degrees) {
  const double turn = 360.0 - static_cast<double>(degrees);
  direction_ = Matrix::RotationZ(static_cast<float>(turn * kPi / 180.0));
  flow_vector_ = TurnVector({flow_speed, 0, 0}, direction_);
  cross_vector_ = TurnVector({0, 1, 0}, direction_);
}

const KL_BoundControl& KL_FlowConstructor::Edge(int32_t edge) const {
  switch (edge) {
    case kEdgeTop: return top_edge;
    case kEdgeBottom: return bottom_edge;
    case kEdgeLeft: return left_edge;
    default: return right_edge;
  }
}

void KL_FlowConstructor::ReadTurned(ReadContext& ctx, int32_t) {
  const int32_t turned = ctx.Int();
  orientation.Set(turned != 0 ? kTurned : kUpright);
}

// The two orientations that follow the motion get no axes here; UpdateParticle sets them from the
// sprite's movement.
void KL_FlowConstructor::Shape(SpriteParticle& s) const {
  ApplySizeRule(s, size.Get());
  Pack(s);
  if (orientation.Get() == kTurned) {
    s.x_axis = TurnVector({1, 0, 0}, direction_);
    s.y_axis = TurnVector({0, 1, 0}, direction_);
  } else if (orientation.Get() == kUpright) {
    s.x_axis = {1, 0, 0};
    s.y_axis = {0, 1, 0};
  }
}

void KL_FlowConstructor::InitParticle(SpriteParticle& s) {
  // The signs of travel along x and y, which a bounce reverses; velocity.z is the share of the
  // sideways drift, from -1 to 1.
  s.aux = {1, 1, 0};
  s.velocity = {0, 0, RandomUnit() * 2 - 1};
  s.position = RandomPoint();
  Shape(s);
}

void KL_FlowConstructor::UpdateParticle(SpriteParticle& s) {
  const float sideways = s.velocity.z * drift.Result();
  // A bounce reverses the flow part and leaves the drift as it is.
  const float dx = (cross_vector_.x * sideways + flow_vector_.x * s.aux.x) * s.size_factor;
  const float dy = (cross_vector_.y * sideways + flow_vector_.y * s.aux.y) * s.size_factor;
  if (!s.waiting) {
    s.position.x += time_step * dx;
    s.position.y += time_step * dy;
  }
  for (const KL_BoundControl* edge : {&top_edge, &bottom_edge, &left_edge, &right_edge})
    if (edge->Apply(s, *this)) break;
  // One waiting sprite is enough for NeedsKeyFrame; the flag is cleared before the sprites
  // advance.
  changed = changed || s.waiting;
  if (orientation.Get() == kMirroredByMotion) {
    s.x_axis = {dx < 0 ? -1.0f : 1.0f, 0, 0};
    s.y_axis = {0, 1, 0};
  } else if (orientation.Get() == kFlippedByMotion) {
    s.x_axis = {1, 0, 0};
    s.y_axis = {0, dy < 0 ? -1.0f : 1.0f, 0};
  }
  // A change rate of 0 never changes the drift (its period would be 1 / 0).
  const float rate = change_rate.Result();
  // A rate of 0.5 gives a chance every 2 s, and an even random number lets it pass without a new
  // drift.
  if (rate > 0 && total_time - s.last_change > 1.0f / rate) {
    s.last_change = total_time;
    if (CrtRand() % 2 != 0) s.velocity.z = RandomUnit() * 2 - 1;
  }
  Pack(s);
}

uint32_t KL_FlowConstructor::GetDrawCount() const {
  const uint32_t n = count.Get();
  // A single sprite would truncate to 0 at any time line value below 1.
  if (n < 2) return n;
  return static_cast<uint32_t>(TruncateToInt32(TimeLineValue() * static_cast<float>(n)));
}

// ---- rain

KL_RainConstructor::KL_RainConstructor() {
  angle.Assign(270);  // not told: a copy computes the direction
  drift.Set(0);
  flow_speed = 2000;
  size_factor_min = 0.5f;
  size_factor_max = 1;
  orientation.Set(kTurned);
}

void KL_RainConstructor::InitParticle(SpriteParticle& s) {
  KL_FlowConstructor::InitParticle(s);
  s.alpha_factor = RandomUnit();
  // Shape runs again to pack the random alpha; it also rewrites the axes, so the streak turn must
  // follow it.
  Shape(s);
  if (orientation.Get() == kTurned) {
    s.x_axis = TurnVector(s.x_axis, streak);
    s.y_axis = TurnVector(s.y_axis, streak);
  }
}

void KL_RainConstructor::UpdateParticle(SpriteParticle& s) {
  const float alpha = s.alpha_factor;
  s.alpha_factor = 1;  // the edges' fades work on a factor of 1
  KL_FlowConstructor::UpdateParticle(s);
  s.alpha_factor = alpha;
  // InitParticle picks a random alpha, so alpha_min has to be set after it.
  if (Pulse(s)) {
    InitParticle(s);
    s.alpha_factor = alpha_min;
    s.pulse_rate = -s.pulse_rate;
  }
  Pack(s);
}

}  // namespace zv
