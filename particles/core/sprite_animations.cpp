/*
 * Animates sprites of three kinds: a fixed quad, a crowd wandering in a rectangle and one sprite
 * walking a path. Each update advances a frame clock, and the two moving kinds then move their
 * sprites and rewrite the quads from the new positions; Render only draws what the update left.
 * The wandering sprites hold a raw pointer to their generator's settings, so those sprites must
 * not outlive it or be handed to another generator without being pointed at its settings.
 */
#include "particles/core/sprite_animations.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"
#include "particles/core/plane_math.h"

namespace zv {
namespace {

float Uniform() { return static_cast<float>(CrtRand()) / 32767.0f; }

// The picture's pixel size times a size factor.
void SpriteSize(const ImageFacts& image, float factor, float* w, float* h) {
  *w = static_cast<float>(image.width) * factor;
  *h = static_cast<float>(image.height) * factor;
}

}  // namespace

void RenderSimpleLayer(DrawTarget& target, const QuadLayers& layers, uint32_t frame) {
  if (target.TextureCount() == 0) return;
  target.SetStageTexture(TextureRef::Frame(0, frame));
  target.DrawLayer(0, target.HasEffect(), 0, layers.QuadCount(0));
}

// ---- static animation

KL_StaticAnimation::KL_StaticAnimation() {
  frame_speed.SetScale(0.01f, 0.0f);
  // Render draws nothing without an effect, so a new object starts with one named.
  effect_file = KL_HLSLEffectFile(116, u"common_res.dll");
}

// The quad is written by the inherited PrepareRuntime; only the frame shown changes here.
void KL_StaticAnimation::Update(float t, QuadLayers*) {
  frame_speed.Advance(t);
  AdvanceFrames(clock_, first_image, frame_speed.time, frame_direction.Get() != 0);
}

void KL_StaticAnimation::Render(DrawTarget& target, const QuadLayers& layers) {
  if (!target.HasEffect() || target.TextureCount() == 0) return;
  const uint32_t c = colour1.color.Get();
  const float value = TimeLineValueOf(*this);
  // Splits the packed colour into 0 to 1 floats, lowest byte first: 0x00FF8000 gives 0, 0.502 and
  // 1. Alpha comes from its own accessor and is scaled by the time line, so 255 at a value of 0.5
  // gives 0.5.
  const float colour[4] = {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                           static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                           value * static_cast<float>(colour1.Alpha()) / 255.0f};
  target.SetFloatArray("Color", colour, 4);
  target.SetTechnique("Blend_Normal");
  target.SetTexture("Texture", TextureRef::Frame(0, clock_.frame));
  target.DrawLayer(0, true, 0, layers.QuadCount(0));
}

// ---- wandering sprites

KL_BrownAnimation::KL_BrownAnimation() {
  frame_speed.Assign(100);
  frame_speed.SetScale(0.01f, 0.0f);
  RefreshSettings();
}

// The members are listed by hand, so a new field must be added here too or copies will start with
// its default.
KL_BrownAnimation::KL_BrownAnimation(const KL_BrownAnimation& other)
    : StoredLevel(other), count(other.count), size(other.size), motion(other.motion), frame_speed(other.frame_speed),
      change_interval(other.change_interval), steer_time(other.steer_time), first_image(other.first_image),
      settings_(other.settings_), clock_(other.clock_) {
  // The copied sprites still point at the other object's settings; both lists are walked to
  // redirect them, and processes of other kinds are left as they are.
  for (ParticleList* list : {&emitters, &particles})
    for (GeneratorParticle& sprite : *list)
      for (PProcess& process : sprite.processes)
        if (auto* wander = std::get_if<PBrownian>(&process)) wander->settings = &settings_;
}

// Sprites read these values through their pointer, so one refresh reaches them all without
// touching any sprite.
void KL_BrownAnimation::RefreshSettings() {
  settings_.left = Left();
  settings_.top = Top();
  settings_.right = Right();
  settings_.bottom = Bottom();
  settings_.motion = motion.Result();
  settings_.interval = change_interval.Result();
  settings_.steer = steer_time.Result();
}

void KL_BrownAnimation::PrepareRuntime(QuadLayers* layers) {
  emitters.Clear();
  if (layers) layers->SetLayerCount(1);
}

void KL_BrownAnimation::Update(float t, QuadLayers* layers) {
  frame_speed.Advance(t);
  AdvanceFrames(clock_, first_image, frame_speed.time);
  // The settings must be current before the base update moves the sprites by them. Filling comes
  // after that, so a new sprite is first drawn where it was placed.
  RefreshSettings();
  KL_ParticleGenerator::Update(t, layers);
  Fill();
  FillSpriteQuads(layers);
}

void KL_BrownAnimation::Fill() {
  const uint32_t wanted = std::min(count.Get(), kMaxSprites);
  while (emitters.size() < wanted) {
    // y is drawn before x; swapping the two would scatter the sprites differently for the same
    // random sequence. With Left 100 and Right 300, a draw of 0.25 gives x = 150.
    const float y = Uniform() * (Bottom() - Top()) + Top();
    const float x = Uniform() * (Right() - Left()) + Left();
    GeneratorParticle& sprite = emitters.Append({x, y, 0});
    sprite.processes.emplace_back(PBrownian(&settings_));
  }
  // Does nothing after a fill; it matters when the count was lowered, and sprites that stay keep
  // their positions.
  emitters.TruncateTo(wanted);
}

void KL_BrownAnimation::FillSpriteQuads(QuadLayers* layers) const {
  if (!layers) return;
  const auto n = static_cast<uint32_t>(emitters.size());
  layers->SetQuadCount(0, n);
  if (!layers->LockLayer(0)) return;
  float w = 0, h = 0;
  SpriteSize(first_image, size.Result(), &w, &h);
  const uint32_t colour = PackColor(colour1, 1.0f);
  uint32_t i = 0;
  for (const GeneratorParticle& sprite : emitters) {
    Quad q = MakeQuad(sprite.position.x, sprite.position.y, sprite.position.z, w, h);
    SetQuadColor(q, colour);
    layers->SetQuad(0, i++, q);
  }
  layers->UnlockLayer(0);
}

void KL_BrownAnimation::Render(DrawTarget& target, const QuadLayers& layers) {
  RenderSimpleLayer(target, layers, clock_.frame);
}

// ---- path walking

void PathWalk::Restart(const std::vector<Vec3>& points) {
  index = 0;
  forward = true;
  remaining = 0;
  // With both positions equal, a sprite that has not walked yet counts as unmoved, and heading
  // keeps its last value.
  current = previous = points.empty() ? Vec3{} : points.front();
}

// Adds the distance to what was left on the current segment, then uses up whole segments,
// reversing at the ends. With points at x = 0, 10 and 30, a first step of 45 uses 10 and 20, turns
// at 30 and goes 15 back, to x = 15.
void PathWalk::Walk(const std::vector<Vec3>& points, float distance) {
  previous = current;
  const auto n = static_cast<int32_t>(points.size());
  if (n < 2) return;
  float total = 0;
  for (int32_t i = 0; i + 1 < n; ++i) total += (points[i + 1] - points[i]).Length();
  // Coinciding points would otherwise lead to fmod by zero and a NaN position.
  if (!(total > 0)) return;
  remaining += distance;
  // A trip there and back brings the walk to where it is: only what is left over counts,
  // so no step, however long, walks the path more than once each way.
  if (remaining >= 2 * total) remaining = std::fmod(remaining, 2 * total);
  for (;;) {
    const int32_t next = forward ? index + 1 : index - 1;
    const float length = (points[next] - points[index]).Length();
    // Landing exactly on a point stays on the old segment; the index moves on, and any turn
    // happens, with the next distance beyond it.
    if (!(remaining > length)) break;
    remaining -= length;
    index = next;
    // With at least two points the ends are distinct, so after these tests next is a valid index
    // again.
    if (index == n - 1) forward = false;
    if (index == 0) forward = true;
  }
  const int32_t next = forward ? index + 1 : index - 1;
  current = points[index] + UnitOr0(points[next] - points[index]) * remaining;
  // A sprite that did not move keeps facing the way it went.
  if (!(current == previous)) heading = UnitOr0(current - previous);
}

KL_PathAnimtion::KL_PathAnimtion() {
  path_speed.SetScale(3.0f, 0.0f);
  frame_speed.SetScale(0.01f, 0.0f);
}

void KL_PathAnimtion::PrepareRuntime(QuadLayers* layers) {
  points_.clear();
  // The positions are copied, so later edits to the path reach the walk only when this runs again.
  for (const auto& point : path.Points()) points_.push_back(point->position.Get());
  walk_.Restart(points_);
  if (!layers) return;
  layers->SetLayerCount(1);
  // A path without points has nowhere to show the sprite.
  layers->SetQuadCount(0, points_.empty() ? 0 : 1);
}

void KL_PathAnimtion::Update(float t, QuadLayers* layers) {
  // The returned value is the distance for this step, while the frame clock below is read as
  // accumulated time.
  const float s = path_speed.Advance(t);
  frame_speed.Advance(t);
  AdvanceFrames(clock_, first_image, frame_speed.time);
  // Must precede the quad, which needs the new position, the previous one and the heading.
  walk_.Walk(points_, s);
  FillSpriteQuad(layers);
}

void KL_PathAnimtion::FillSpriteQuad(QuadLayers* layers) const {
  if (!layers || layers->QuadCount(0) == 0 || !layers->LockLayer(0)) return;
  float w = 0, h = 0;
  SpriteSize(first_image, size.Result(), &w, &h);
  const Vec3 c = walk_.current;
  Quad q;
  if (orientation.Get() == 1) {
    const Vec3 d = walk_.heading;
    // The second axis is the heading turned a quarter: travel along (1, 0) with w = 64 and h = 32
    // gives axes (64, 0) and (0, -32).
    q = MakeAxisQuad(c, d * w, Vec3{d.y, -d.x, 0} * h, 1.0f);
  } else {
    q = MakeQuad(c.x, c.y, c.z, w, h);
  }
  bool u_mirror = horizontal_flip.Get() != 0;
  // Direction toggles the stored switch, so a flipped sprite that is also mirrored by its travel
  // appears unflipped. Mode 2 mirrors unless x grew in this step, which includes standing still;
  // mode 3 mirrors only when y grew.
  if (orientation.Get() == 2 && !(walk_.current.x > walk_.previous.x)) u_mirror = !u_mirror;
  bool v_mirror = vertical_flip.Get() != 0;
  if (orientation.Get() == 3 && walk_.current.y > walk_.previous.y) v_mirror = !v_mirror;
  if (u_mirror) MirrorU(q);
  if (v_mirror) MirrorV(q);
  SetQuadColor(q, PackColor(colour1, 1.0f));
  layers->SetQuad(0, 0, q);
  layers->UnlockLayer(0);
}

void KL_PathAnimtion::Render(DrawTarget& target, const QuadLayers& layers) {
  RenderSimpleLayer(target, layers, clock_.frame);
}

}  // namespace zv
