/*
 * Animates swarms of sprites: InitParticle gives a sprite its place and motion, and UpdateParticle
 * advances it from time_step and the clocks. Limits and the time line belong to the object, while
 * values such as last_change, pulse_rate and wait belong to the sprite. Several updates call
 * InitParticle again to restart a sprite elsewhere, so it must also work on a sprite already in
 * use. Birds and ghosts run the fish's update first and then adjust its result.
 */
#include "objects/sprites/core/drifting_sprites.h"

#include <cmath>

#include "document/class_registry.h"
#include "document/crt_random.h"
#include "objects/core/view_size.h"
#include "render/core/matrix.h"

namespace zv {
namespace {

bool RandOdd() { return CrtRand() % 2 != 0; }
float RandomSign() { return CrtRand() % 2 == 0 ? 1.0f : -1.0f; }
// r x 2 max - max: a speed in -max .. max.
float RandomSpeed(float max) { return RandomUnit() * 2 * max - max; }

}  // namespace

// With c = 1 and an amplitude of 3 degrees the lean is about 0.052, so a point 100 pixels along
// the sprite's axis moves about 5 pixels sideways.
float SwayLean(float c, float amplitudeDegrees) { return std::tan(DegreesToRadians(c * amplitudeDegrees)); }

// ---- god rays

void KL_GodRayConstructor::InitParticle(SpriteParticle& s) {
  const float left = GetLeftPixels(), right = GetRightPixels();
  s.position = {RandomUnit() * (right - left) + left, (GetBottomPixels() - GetTopPixels()) / 2, 0};
  s.velocity = {RandomUnit() * 20 - 10, 0, 0};
  s.aux = {};
  s.half_width = static_cast<float>(size.Get()) * 0.5f;
  s.half_height = CurrentViewSize().height * 0.5f;
  const uint32_t angle = ray_angle.Get();
  // The angle is mirrored into a lean: 80 becomes 100, whose cotangent is about -0.18. From 180
  // on, 360 is used to keep theta positive, and the slope is unaffected because the tangent
  // repeats every 180 degrees. The subtraction is done in double, so the unsigned angle cannot
  // wrap.
  const float theta = static_cast<float>((angle < 180 ? 180.0 : 360.0) - static_cast<double>(angle));
  s.y_axis = {1.0f / std::tan(DegreesToRadians(theta)), 1, 0};
  s.alpha_factor = RandomUnit();
}

void KL_GodRayConstructor::UpdateParticle(SpriteParticle& s) {
  if (total_time - s.last_change > 0.25f) {
    // The time is stamped whether or not the draw succeeds, so a ray gets one even chance of a new
    // speed per quarter second, not one per frame.
    s.last_change = total_time;
    if (RandOdd()) s.velocity = {RandomUnit() * 20 - 10, 0, 0};
  }
  s.position = s.position + s.velocity * time_step;
  if (Pulse(s)) {
    InitParticle(s);
    // InitParticle leaves a random alpha, so the minimum has to be assigned after it for the ray
    // to reappear at its faintest.
    s.alpha_factor = alpha_min;
    s.pulse_rate = -s.pulse_rate;
  }
  Pack(s);
}

// ---- sparkles

KL_SparkleConstructor::KL_SparkleConstructor() {
  view_flag = true;
  timing.flags |= 0x1;
  class_marker = 1;
}

void KL_SparkleConstructor::InitParticle(SpriteParticle& s) {
  const float vx = RandomUnit() * 50 - 25;
  const float vy = RandomUnit() * 50 - 25;
  s.velocity = {vx, vy, 0};
  s.position = RandomPoint();
  s.aux = {};
  s.alpha_factor = RandomUnit();
}

void KL_SparkleConstructor::UpdateParticle(SpriteParticle& s) {
  s.position = s.position + s.velocity * time_step;
  if (Pulse(s)) {
    InitParticle(s);
    s.alpha_factor = alpha_min;
    s.pulse_rate = -s.pulse_rate;
  }
  Pack(s);
  // The base is a quarter of the scaled size, and alpha up to 1 at most doubles it. For size 40
  // and factor 1, half is 10: alpha 0 gives half extents of 10 by 10, alpha 0.5 gives 15 by 13.75,
  // and alpha 1 gives 20 by 20.
  const float half = static_cast<float>(size.Get()) * s.size_factor * 0.5f * 0.5f;
  s.half_width = half * s.alpha_factor + half;
  s.half_height = s.half_width * 0.5f * s.alpha_factor + half;
}

// ---- fish, birds and ghosts

void KL_FishConstructor::InitParticle(SpriteParticle& s) {
  const float vx = RandomSpeed(max_speed_x);
  const float vy = RandomSpeed(max_speed_y);
  s.velocity = {vx, vy, 0};
  s.position = RandomPoint();
  s.aux = {};
  ApplySizeRule(s, size.Get());
  Pack(s);
  // The sign of half_width carries the facing from here on, so code that needs the extent must
  // take its absolute value, as UpdateParticle does.
  if (s.velocity.x < 0) s.half_width = -s.half_width;  // the fish faces its way
}

void KL_FishConstructor::UpdateParticle(SpriteParticle& s) {
  s.position.x += s.velocity.x * time_step;
  s.position.y += s.velocity.y * time_step;
  const float hw = std::fabs(s.half_width);
  // With a half width of 20 and the left edge at 0, the fish turns once x is below -20. Setting
  // the sign outright, rather than negating it, keeps a fish that is still outside on the next
  // frame heading inwards instead of flipping back.
  if (GetLeftPixels() > s.position.x + hw) {
    s.velocity.x = std::fabs(s.velocity.x);
    s.half_width = hw;
    changed = true;
  } else if (s.position.x - hw > GetRightPixels()) {
    s.velocity.x = -std::fabs(s.velocity.x);
    s.half_width = -hw;
    changed = true;
  }
  // Vertically the turn comes sooner, as soon as the sprite's own edge crosses the rectangle's.
  if (GetTopPixels() > s.position.y - s.half_height) {
    s.velocity.y = std::fabs(s.velocity.y);
    changed = true;
  } else if (s.position.y + s.half_height > GetBottomPixels()) {
    s.velocity.y = -std::fabs(s.velocity.y);
    changed = true;
  }
  // At most once a second of slide time, whatever the speed.
  if (last_time - s.last_change > 1) {
    s.last_change = last_time;
    if (RandOdd()) {
      const float vx = RandomSpeed(max_speed_x);
      // Only the magnitude is new sideways: keeping the sign keeps the motion in step with the
      // mirrored image. The vertical speed has no facing and may reverse.
      s.velocity.x = std::copysign(vx, s.velocity.x);
      s.velocity.y = RandomSpeed(max_speed_y);
      s.velocity.z = 0;
      changed = true;
    }
  }
}

void KL_BirdConstructor::UpdateParticle(SpriteParticle& s) {
  KL_FishConstructor::UpdateParticle(s);
  const float floorY = 0.7f * max_speed_y, floorX = 0.7f * max_speed_x;
  if (std::fabs(s.velocity.y) < floorY) s.velocity.y = s.velocity.y * 0.3f / 0.7f + floorY;
  // Applied after the fish's update, which may just have drawn a slow speed. With a maximum of 80,
  // a speed of -10 is redrawn between -56 and -80.
  if (std::fabs(s.velocity.x) < floorX)
    s.velocity.x = std::copysign(RandomUnit() * (max_speed_x - floorX) + floorX, s.velocity.x);
}

KL_GhostConstructor::KL_GhostConstructor() {
  max_speed_x = 50;
  max_speed_y = 50;
  pulse_rate = 0.66f;
  transparency.Set(50);
  timing.time_mode.Set(1);
  timing.flags |= 0x1;
  class_marker = 2;
}

void KL_GhostConstructor::InitParticle(SpriteParticle& s) {
  KL_FishConstructor::InitParticle(s);
  s.alpha_factor = RandomUnit();
}

// Every ghost that lived through a hidden phase comes back elsewhere: the object's flag
// says a hidden phase was seen, and each sprite keeps whether it has been placed anew since
// (the object's flag alone would move only the first ghost of the list).
void KL_GhostConstructor::UpdateParticle(SpriteParticle& s) {
  KL_FishConstructor::UpdateParticle(s);
  if (TimeLineState() == kHidden) {
    was_hidden = true;
    s.reentering = 1;
  } else if (was_hidden && s.reentering) {
    KL_FishConstructor::InitParticle(s);
    s.alpha_factor = RandomUnit();
    changed = true;
    s.reentering = 0;
  }
  // The value comes from the object's time line, so the ghosts fade in step, whatever alpha was
  // set above.
  s.alpha_factor = TimeLineValue();
  Pack(s);
}

// Zero hidden and shown times leave just the two fades, so an older ghost brightens and dims
// without a pause. If no time line can be created, the timing stays as it was read.
void KL_GhostConstructor::ConvertOlder(ReadContext&, int32_t version) {
  if (version >= 2) return;
  auto* line = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag));
  if (!line) return;
  for (MediaParamT<uint32_t>* d : {&line->hidden.min, &line->hidden.max, &line->shown.min, &line->shown.max})
    d->Set(0);
  line->fade_in.Set(150);
  line->fade_out.Set(150);
  timing.Assign(kRandom);
  timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
}

// ---- fog

KL_FogConstructor::KL_FogConstructor() {
  alpha_min = 0.2f;
  alpha_max = 1;
  transparency.Set(50);
  timing.time_mode.Set(1);
  timing.flags |= 0x1;
  class_marker = 2;
}

void KL_FogConstructor::InitParticle(SpriteParticle& s) {
  s.position = RandomPoint();
  s.velocity.x = RandomSpeed(max_speed_x);
  s.velocity.y = RandomSpeed(max_speed_y);
  s.alpha_factor = RandomUnit();
  // A fixed turn of -0.004 to 0.004 radians that each update applies again, so a bank keeps
  // rotating one way. At 60 frames a second that is at most 0.24 radians a second.
  s.class_matrix = Matrix::RotationZ(RandomUnit() * 0.008f - 0.004f);
}

void KL_FogConstructor::UpdateParticle(SpriteParticle& s) {
  s.position.x += s.velocity.x * time_step;
  s.position.y += s.velocity.y * time_step;
  s.alpha_factor += s.pulse_rate * time_step;
  if (s.alpha_factor < alpha_min || s.alpha_factor > alpha_max) {
    // Clamping before the reversal matters: after a long frame alpha could still be outside the
    // range on the next one, and the rate would flip back and push it further out.
    s.alpha_factor = s.alpha_factor < alpha_min ? alpha_min : alpha_max;
    s.pulse_rate = -s.pulse_rate;
  }
  if (s.position.y > GetBottomPixels()) s.velocity.y = -std::fabs(s.velocity.y);
  if (s.position.y < GetTopPixels()) s.velocity.y = std::fabs(s.velocity.y);
  if (s.position.x < GetLeftPixels()) s.velocity.x = std::fabs(s.velocity.x);
  if (s.position.x > GetRightPixels()) s.velocity.x = -std::fabs(s.velocity.x);
  // A turn per frame, whatever the frame's length.
  s.x_axis = TurnVector(s.x_axis, s.class_matrix);
  s.y_axis = TurnVector(s.y_axis, s.class_matrix);
  Pack(s);
}

// ---- lightning flashes

KL_LightingConstructor::KL_LightingConstructor() {
  blend_mode.Set(1);
  view_flag = true;
}

// Runs whatever the stored version. A time line that is already random is left as it is, with its
// stored settings.
void KL_LightingConstructor::RunOnRandomTimeLine(ReadContext&, int32_t) {
  timing.flags &= ~0x1;
  if (timing.Kind() != kRandom) timing.SetKind(kRandom);
}

float KL_LightingConstructor::RandomWait() const {
  const uint32_t lo = wait_min.Get(), hi = wait_max.Get();
  // Besides giving a fixed wait, this keeps the subtraction below from underflowing. With 100 and
  // 500 the span is 401, and a draw of 1000 leaves 198, so the wait is 2.98 seconds.
  if (lo >= hi) return static_cast<float>(lo) * 0.01f;
  // In 64 bits: the whole 32-bit range plus one does not wrap to a modulus of 0.
  const uint64_t span = uint64_t{hi} - lo + 1;
  return static_cast<float>(static_cast<uint64_t>(CrtRand()) % span + lo) * 0.01f;
}

void KL_LightingConstructor::InitParticle(SpriteParticle& s) {
  // The size comes first because the placement needs both half extents. The turn is at most 22.5
  // degrees either way, and the random sign mirrors the image.
  ApplySizeRule(s, size.Get());
  s.position = RandomPointInside(s.half_width, s.half_height);
  const Matrix turn = Matrix::RotationZ(RandomUnit() * kPi / 4 - kPi / 8);
  s.x_axis = TurnVector({RandomSign(), 0, 0}, turn);
  s.y_axis = TurnVector({0, 1, 0}, turn);
  s.alpha_factor = 0;
}

void KL_LightingConstructor::UpdateParticle(SpriteParticle& s) {
  // Alpha doubles as the state: nonzero is lit, zero is dark. A flash fades from 1 in about 0.17
  // s, so the check after 0.15 s comes just before it dies and has an even chance of relighting
  // it.
  if (s.alpha_factor != 0) {
    s.alpha_factor -= time_step * 6;
    if (total_time - s.last_change > 0.15f) {
      s.last_change = total_time;
      if (RandOdd()) s.alpha_factor = 1;  // a flicker
    }
  } else if (last_time - s.last_change > s.wait) {
    InitParticle(s);
    s.alpha_factor = 1;
    s.last_change = total_time;
  }
  if (s.alpha_factor < 0) {
    s.alpha_factor = 0;
    // last_change holds view time while lit but slide time while dark, because the wait above is
    // measured on last_time. Mixing up the two stamps would give wrong waits.
    s.last_change = last_time;
    s.wait = RandomWait();
  }
  Pack(s);
}

// ---- grass

KL_GrassConstructor::KL_GrassConstructor() {
  timing.time_mode.Set(2);
  timing.flags |= 0x1;
  class_marker = 6;
}

void KL_GrassConstructor::InitParticle(SpriteParticle& s) {
  const float left = GetLeftPixels(), right = GetRightPixels();
  s.position.x = RandomUnit() * (right - left) + left;
  // Velocity is used as storage here and is not added to the position: z keeps the foot's x and y
  // keeps the phase, so both must survive between updates.
  s.velocity.z = s.position.x;  // the foot
  s.position.y = GetBottomPixels() - s.half_height;
  s.velocity.y = RandomUnit() * kPi / 2;  // the sway's phase
  s.x_axis = {RandomSign(), 0, 0};
}

void KL_GrassConstructor::UpdateParticle(SpriteParticle& s) {
  const float width = CurrentViewSize().width;
  // One full wave spans the view, so a blade in the middle is half a cycle away from one at the
  // left edge.
  const float across = width != 0 ? s.position.x / width * 2 * kPi : 0;  // no view: no ripple
  const float c = std::sin(total_time + s.velocity.y + across);
  const float lean = SwayLean(c, sway_amplitude);
  s.y_axis = {lean, 1, 0};
  // The sprite leans about its centre, so the centre is moved to compensate. With a half height of
  // 100 and a lean of 0.05, it sits 5 pixels left of the foot and the tip 10.
  s.position.x = s.velocity.z - s.half_height * lean;  // the foot stays in place
}

uint32_t KL_GrassConstructor::ApplyAlpha(uint32_t argb) const { return ApplyAlphaInTimeModeOne(argb); }

}  // namespace zv
