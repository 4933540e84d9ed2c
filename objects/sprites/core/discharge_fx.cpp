/*
 * Keeps two random chains of equal length and draws each sprite part of the way from one to the
 * other. FrameHook has to run before the frame's UpdateParticle calls: it refreshes the chains and
 * rewinds segment_index_, which then hands one segment to each call. On a reshape the old target
 * becomes the origin and a new target is built.
 */
#include "objects/sprites/core/discharge_fx.h"

#include <utility>

#include "document/crt_random.h"
#include "render/core/matrix.h"

namespace zv {

void BuildBolt(Vec3 start, Vec3 end, float jaggedness, std::vector<BoltSegment>* chain) {
  const size_t n = chain->size();
  // Perpendicular to the whole line from start to end and shared by the segments, not to each
  // segment's own heading.
  const Vec3 cross = Normalize({end.y - start.y, -(end.x - start.x), 0});
  Vec3 p = start;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 d = {end.x - p.x, end.y - p.y, 0};
    // The remaining distance is split over the remaining segments: 100 pixels with 4 left gives a
    // step of 25. The last step is the whole remainder, which is what closes the chain on the end
    // point.
    const float step = d.Length() / static_cast<float>(n - i);
    Vec3 heading = d;
    if (i + 1 < n) {
      const float a = RandomUnit() * 2 * jaggedness - jaggedness;
      const float b = RandomUnit() * 2 * jaggedness - jaggedness;
      // The error scales with the distance left. For d = (100, 0) and b = 0.5 the heading is (100,
      // 50).
      heading = {d.x + a * d.y, d.y + b * d.x, 0};
    }
    const Vec3 direction = Normalize(heading);
    Vec3 next = p + direction * step;
    next.z = start.z + (end.z - start.z) * static_cast<float>(i + 1) / static_cast<float>(n);
    BoltSegment& segment = (*chain)[i];
    segment.midpoint = (p + next) * 0.5f;
    segment.direction = direction;
    segment.cross = cross;
    segment.length = step;
    p = next;
  }
}

KL_DischargeFXConstructor::KL_DischargeFXConstructor() {
  effect_link.Assign({u"common_res.dll", kEffectResource});
  size.Set(50);
  blend_mode.Set(1);
  colour.Set(0xFFFFCC);       // pale cyan (red 204, green and blue 255)
  glow_colour.Set(0xFF9900);  // blue (green 153, blue 255)
}

void KL_DischargeFXConstructor::Reset() {
  KL_GlowEffectCtrl::Reset();
  // If the view clock restarts from zero, an old value here would hold back reshaping until the
  // clock passed it again.
  last_reshape_ = 0;
}

void KL_DischargeFXConstructor::RebuildChains() {
  const size_t n = SpriteCount();
  previous_.resize(n);
  next_.resize(n);
  BuildBolt(start_point.Get(), end_point.Get(), jaggedness.Result(), &previous_);
  BuildBolt(start_point.Get(), end_point.Get(), jaggedness.Result(), &next_);
}

void KL_DischargeFXConstructor::LoadResources() {
  KL_GlowEffectCtrl::LoadResources();
  sprite_image.Assign({u"common_res.dll", image_choice.Get() != 0 ? kImageResource : kAltImageResource});
  // The default placement needs the view's size, so it waits until loading; setting placed makes
  // later loads keep the points.
  if (placed == 0) {
    start_point.Set({100, 100, 0});
    current_start_ = start_point.Get();
    end_point.Set({GetRightPixels() - 100, GetBottomPixels() - 100, 0});
    placed = 1;
  }
}

void KL_DischargeFXConstructor::FrameHook() {
  if (chains_stale_ || previous_.size() != SpriteCount()) {
    RebuildChains();
    chains_stale_ = false;
  }
  current_start_ = start_point.Get();
  segment_index_ = 0;
  if (total_time - last_reshape_ > 0.1f) {
    // Taking the current time, rather than adding 0.1, gives one reshape after a long frame
    // instead of a burst of them.
    last_reshape_ = total_time;
    reshaped_ = 1;
    std::swap(previous_, next_);
    BuildBolt(start_point.Get(), end_point.Get(), jaggedness.Result(), &next_);
  } else {
    reshaped_ = 0;
  }
}

void KL_DischargeFXConstructor::UpdateParticle(SpriteParticle& s) {
  const uint32_t k = segment_index_++;
  // The index counts calls, so sprites beyond the chain are left untouched. The test also keeps
  // size() - 1 below from wrapping on an empty chain.
  if (k >= previous_.size() || k >= next_.size()) return;
  const BoltSegment& from = previous_[k];
  const BoltSegment& to = next_[k];
  // The blend factor restarts at 0 with each reshape: 0.05 s later, a morph rate of 5 gives 0.25,
  // a quarter of the way to the next chain.
  const float f = (total_time - last_reshape_) * morph_rate.Result();
  auto mix = [f](Vec3 a, Vec3 b) { return a + (b - a) * f; };
  s.x_axis = mix(from.direction, to.direction);
  s.y_axis = mix(from.cross, to.cross);
  s.half_width = (from.length + (to.length - from.length) * f) * 0.5f;
  s.half_height = static_cast<float>(size.Get()) * 0.5f;
  s.position = mix(from.midpoint, to.midpoint);
  s.aux = {};
  s.velocity = {};
  // Each segment shows a random half of the image's height, possibly mirrored.
  if (last_time - s.last_change > texture_period.Result()) {
    s.last_change = last_time;
    if (CrtRand() % 2 == 0) {
      s.v_range[0] = 0.5f;
      s.v_range[1] = 1;
    } else {
      s.v_range[0] = 0;
      s.v_range[1] = 0.5f;
    }
    if (CrtRand() % 2 != 0) std::swap(s.v_range[0], s.v_range[1]);
  }
  // The image's ends cap the chain.
  const uint32_t last = static_cast<uint32_t>(previous_.size()) - 1;
  // Inner segments use only the middle of the image, 0.195 to 0.805. A chain of one segment is
  // both first and last and shows the full width.
  s.u_range[0] = k == 0 ? 0.0f : 0.195f;
  s.u_range[1] = k == last ? 1.0f : 0.805f;
  Pack(s);
}

}  // namespace zv
