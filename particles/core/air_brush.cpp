/*
 * Animates a fixed set of stored points and turns them into textured quads. PrepareRuntime sets up
 * the layers and the state of the points, Update advances the clocks, and Render draws the quads
 * already in the layers. Bling and the twinkling stars move their points through processes that
 * preparation builds, and refill the quads on each update. The custom brush fills its quads once,
 * during preparation, and afterwards changes only the frame it draws with.
 */
#include "particles/core/air_brush.h"

#include <cmath>
#include <limits>

#include "document/crt_random.h"
#include "document/io_item.h"

namespace zv {
namespace {

// 32767 is the C runtime's RAND_MAX, so both 0 and 1 can come out.
float Uniform() { return static_cast<float>(CrtRand()) / 32767.0f; }

}  // namespace

void KL_AirBrush::PrepareRuntime(QuadLayers* layers) {
  if (!layers) return;
  layers->SetLayerCount(1);
  layers->SetQuadCount(0, 0);
}

void KL_AirBrush::Render(DrawTarget& target, const QuadLayers& layers) {
  if (target.TextureCount() == 0) return;
  RenderSingleLayer(target, layers, TextureRef::Image(0));
}

void KL_AirBrush::FillPointQuads(QuadLayers* layers) const {
  if (!layers) return;
  const auto n = static_cast<uint32_t>(points.size());
  // The count is set before the lock because setting it may replace the layer's buffers.
  layers->SetQuadCount(0, n);
  if (!layers->LockLayer(0)) return;
  const float size = static_cast<float>(brush_size.Get());
  const float value = TimeLineValueOf(*this);
  for (uint32_t i = 0; i < n; ++i)
    SetParticleQuadRotated(*layers, i, points[i], size, size * aspect, value, colour1);
  layers->UnlockLayer(0);
}

void KL_AirBrush::ReadPoints(ReadContext& ctx, int32_t v) {
  // 64 bits hold both the signed count of version 1 and the unsigned one of later versions without
  // wrapping.
  int64_t count = 0;
  if (v == 1)
    count = ctx.Int();
  else
    count = ctx.UInt();
  // A count beyond any record fails the read: the levels after it could not be found.
  if (count > std::numeric_limits<int32_t>::max()) return ctx.archive->Fail();
  // 12 bytes are the three position floats, the least a point takes in any version; the check
  // comes before the count is used to reserve memory.
  if (!ctx.archive->AcceptCount(static_cast<int32_t>(count), 12)) return;
  points.clear();
  points.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count && !ctx.Failed(); ++i) {
    Vec3 at;
    ctx.archive->ReadFloat(&at.x);
    ctx.archive->ReadFloat(&at.y);
    ctx.archive->ReadFloat(&at.z);
    GeneratorParticle& p = points.emplace_back(at);
    if (v < 2) continue;
    const uint32_t n = ctx.UInt();
    const size_t each = v >= 3 ? 8 : 4;
    if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return ctx.archive->Fail();
    if (!ctx.archive->AcceptCount(static_cast<int32_t>(n), each)) return;
    // Values beyond the ten channels are read (to stay in step with the record) and dropped.
    for (uint32_t k = 0; k < n; ++k) {
      float low = 0, high = 0;
      ctx.archive->ReadFloat(&low);
      if (v >= 3) ctx.archive->ReadFloat(&high);
      if (v >= 3) {
        if (k < kStoredChannelPairs) {
          // Pair k fills channels k and k + 5, so pair 1 sets channels 1 and 6; WritePoints must
          // keep the same pairing.
          p.channels[k] = low;
          p.channels[k + kStoredChannelPairs] = high;
        }
      } else if (k < kChannelCount) {
        p.channels[k] = low;
      }
    }
    // Version 2 points get no angle offset, even when the record held a value for that channel.
    if (v == 2) p.channels[kChBlingAngle] = 0;
  }
}

void KL_AirBrush::WritePoints(WriteContext& ctx) const {
  ctx.archive->WriteUInt(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) {
    ctx.archive->WriteFloat(p.position.x);
    ctx.archive->WriteFloat(p.position.y);
    ctx.archive->WriteFloat(p.position.z);
    ctx.archive->WriteUInt(kStoredChannelPairs);
    for (uint32_t k = 0; k < kStoredChannelPairs; ++k) {
      ctx.archive->WriteFloat(p.channels[k]);
      ctx.archive->WriteFloat(p.channels[k + kStoredChannelPairs]);
    }
  }
}

// ---- bling ----

KL_Bling::KL_Bling() {
  flash_speed.Assign(0);
  flash_speed.SetScale(0.02f, 0.0f);
  spin_speed.Assign(0);
  spin_speed.SetScale(0.02f, 0.0f);
}

// Life runs from 0 to 1 over the flash, and the size process changes where the rise hands over to
// the fall. With a rise of 1 s and a fall of 3 s, d is 4, the windows are 0 to 0.25 and 0.25 to 1,
// and the rates are 1 and -1/3 per second, so the size reaches 1 and returns to 0. Processes are
// appended, so callers clear the old ones first.
float KL_Bling::StartFlash(GeneratorParticle& point) const {
  const float t1 = rise_time.Seconds();
  const float t2 = fall_time.Seconds();
  const float d = t1 + t2;
  point.channels[kChLife] = 0;
  point.channels[kChSize] = 0;
  // Leaves before the divisions by d; written this way, the test also catches NaN.
  if (!(d > 0)) return 0;
  const float rise = t1 / d, fall = t2 / d;
  point.processes.emplace_back(PLifeConst{1.0f / d});
  // A phase of zero length is skipped, as its rate would divide by zero.
  if (rise > 0) point.processes.emplace_back(PSteady{kChSize, 0.0f, rise, (1.0f / d) / rise});
  if (fall > 0) point.processes.emplace_back(PSteady{kChSize, rise, rise + fall, -(1.0f / d) / fall});
  return d;
}

void KL_Bling::PrepareRuntime(QuadLayers* layers) {
  if (layers) layers->SetLayerCount(2);
  for (auto& point : points) {
    point.processes.clear();
    const float d = StartFlash(point);
    // The head start falls anywhere within the flash, so the points do not flash in unison. It is
    // run in ten equal steps: 2 s of a 4 s flash become ten steps of 0.2 s.
    const float h = Uniform() * d;
    for (int pass = 0; pass < 10; ++pass) point.RunProcesses(h * 0.1f);
  }
}

void KL_Bling::Update(float t, QuadLayers* layers) {
  const float step = flash_speed.Advance(t);
  spin_speed.Advance(t);
  for (auto& point : points) {
    // A false result means the flash is over, and the next one begins at life 0 without carrying
    // over any excess time.
    if (!point.RunProcesses(step)) {
      point.processes.clear();
      StartFlash(point);
    }
  }
  // The clocks and points have already moved on by here, so the animation keeps its pace even when
  // there is nothing to fill.
  if (!layers || layers->LayerCount() < 2) return;
  const auto n = static_cast<uint32_t>(points.size());
  layers->SetQuadCount(0, n);
  layers->SetQuadCount(1, n);
  if (!layers->LockLayer(0)) return;
  if (!layers->LockLayer(1)) {
    layers->UnlockLayer(0);  // the other layer never stays locked
    return;
  }
  const float minimum = minimum_size.Result();
  const float brush = static_cast<float>(brush_size.Get());
  const float value = TimeLineValueOf(*this);
  for (uint32_t i = 0; i < n; ++i) {
    const GeneratorParticle& p = points[i];
    // All points turn together on one clock, in radians; the stored channel only sets them apart.
    const float angle = p.channels[kChBlingAngle] + spin_speed.time;
    const Vec3 right{std::cos(angle), std::sin(angle), 0};
    const Vec3 up{-std::sin(angle), std::cos(angle), 0};
    // The minimum is a floor under the flash: with minimum 0.2 and size channel 0.5 the factor is
    // 0.2 + 0.8 * 0.5 = 0.6.
    const float s = (minimum + (1.0f - minimum) * p.channels[kChSize]) * brush * p.channels[kChBlingScale];
    const float a = value * p.channels[kChOpacity];
    Quad q = MakeAxisQuad(p.position, right, up, s);
    // Both layers get the same shape and differ only in colour: colour 2 in layer 0, colour 1 in
    // layer 1.
    SetQuadColor(q, PackColor(colour2, a));
    layers->SetQuad(0, i, q);
    SetQuadColor(q, PackColor(colour1, a));
    layers->SetQuad(1, i, q);
  }
  layers->UnlockLayer(0);
  layers->UnlockLayer(1);
}

void KL_Bling::Render(DrawTarget& target, const QuadLayers& layers) {
  if (target.TextureCount() < 2 || layers.LayerCount() < 2) return;
  RenderLayersComposited(target, layers, 1);
}

// ---- custom air brush ----

KL_CustomAirBrush::KL_CustomAirBrush() {
  animation_speed.Assign(0);
  animation_speed.SetScale(0.01f, 0.0f);
}

void KL_CustomAirBrush::DeclareResources(ResourceList& list) {
  KL_AirBrush::DeclareResources(list);
  sprite_image_ = list.Image("", sprite_image, ImageUse::kAnimatedSet);
}

void KL_CustomAirBrush::TakeResourceFacts(const ResourceFacts& facts) {
  const ImageFacts& sprite = facts.Image(sprite_image_);
  // Cleared first, so a sprite without frames leaves no delays behind and Render draws nothing.
  sprite_delays_.clear();
  sprite_aspect_ = 1.0f;
  if (sprite.frames == 0) return;
  // One zero delay stands for a still sprite: the frame index wraps modulo 1 and stays 0.
  sprite_delays_ = sprite.delays.empty() ? std::vector<float>{0.0f} : sprite.delays;
  sprite_aspect_ = sprite.aspect;
}

void KL_CustomAirBrush::PrepareSprite(QuadLayers* layers, std::vector<float> frameDelays, float spriteAspect) {
  KL_AirBrush::PrepareRuntime(layers);
  frame_delays_ = std::move(frameDelays);
  last_switch_ = 0;
  current_frame_ = 0;
  // Must be set before the fill, which takes the quad height from it. Update never refills, so
  // points changed later need another preparation.
  aspect = spriteAspect;
  FillPointQuads(layers);
}

void KL_CustomAirBrush::Update(float t, QuadLayers*) {
  animation_speed.Advance(t);
  const float tau = animation_speed.time;
  // When the clock has gone backwards, the wait restarts from the new time; otherwise the frame
  // would hold until the clock caught up.
  if (tau - last_switch_ < 0) last_switch_ = tau;
  // At most one frame is switched per update, and time beyond the delay is dropped.
  if (!frame_delays_.empty() && tau - last_switch_ > frame_delays_[current_frame_ % frame_delays_.size()]) {
    last_switch_ = tau;
    current_frame_ = (current_frame_ + 1) % frame_delays_.size();
  }
}

void KL_CustomAirBrush::Render(DrawTarget& target, const QuadLayers& layers) {
  if (frame_delays_.empty()) return;
  RenderSingleLayer(target, layers, TextureRef::Frame(sprite_image_, current_frame_));
}

// ---- twinkling stars ----

KL_TwinklingStars::KL_TwinklingStars() {
  twinkle_speed.Assign(0);
  // The offset of 1 keeps the stars twinkling at a stored value of 0; a value of 50 gives a speed
  // of 1.5.
  twinkle_speed.SetScale(0.01f, 1.0f);
}

void KL_TwinklingStars::PrepareRuntime(QuadLayers* layers) {
  KL_AirBrush::PrepareRuntime(layers);
  for (auto& point : points) {
    // Without this, preparing again would stack a second twinkle on the same channel.
    point.processes.clear();
    point.processes.emplace_back(PTwinkle{kChSize, 0.0f, point.channels[kChSize], 0.0f});
  }
}

void KL_TwinklingStars::Update(float t, QuadLayers* layers) {
  const float step = twinkle_speed.Advance(t);
  for (auto& point : points) point.RunProcesses(step);
  FillPointQuads(layers);
}

}  // namespace zv
