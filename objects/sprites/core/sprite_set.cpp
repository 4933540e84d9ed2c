/*
 * Owns the sprites of one object and turns them into textured quads. The description's count
 * drives SetCount, which keeps the sprite list and the storage in step; each frame AdvanceSprites
 * moves the sprites and BuildQuads writes their vertices. ScaleTexCoords overwrites only u and v,
 * so it has to follow BuildQuads, which would otherwise replace its values. Description and store
 * are held by reference and must outlive the set.
 */
#include "objects/sprites/core/sprite_set.h"

#include <algorithm>
#include <utility>

#include "objects/sprites/core/sprite_prop.h"

namespace zv {
namespace {

// The quad's corners in vertex order: with C = P - X hw - Y hh, C + 2Y hh, C,
// C + 2X hw + 2Y hh, C + 2X hw.
void Corners(const SpriteParticle& s, Vec3 out[4]) {
  // Position (100, 100) with half extents 50 and 25 on the default axes gives C = (50, 75) and the
  // vertices (50, 125), (50, 75), (150, 125), (150, 75).
  const Vec3 across = s.x_axis * (2 * s.half_width);
  const Vec3 down = s.y_axis * (2 * s.half_height);
  const Vec3 c = s.position - s.x_axis * s.half_width - s.y_axis * s.half_height;
  out[0] = c + down;
  out[1] = c;
  out[2] = c + across + down;
  out[3] = c + across;
}

}  // namespace

uint32_t MemorySpriteQuads::MakeQuads(uint32_t n) {
  ++make_calls;
  vertices.assign(size_t{4} * n, SpriteVertex{});
  return n;
}

SpriteSet::SpriteSet(KL_BaseSpriteProp& description, SpriteQuadStore& store, float imageAspect)
    : description_(description), store_(store), image_aspect_(imageAspect) {
  // Attached in the body, once every member exists, because the callback makes the first sprites
  // and needs the store and the image aspect.
  callbacks_.AttachValueCallback(description_.count, &SpriteSet::SetCount);
}

void SpriteSet::SetCount(uint32_t n) {
  n = std::min(n, kMaxSprites);
  if (n != 0) store_.MakeQuads(n);
  if (sprites_.capacity() < n) sprites_.reserve(n);
  while (sprites_.size() < n) {
    SpriteParticle& sprite = sprites_.emplace_back();
    // The class's InitParticle runs last so that it can override the default placement and the
    // reset state.
    description_.InitialiseSprite(sprite, image_aspect_);
    description_.ResetSpriteState(sprite);
    description_.InitParticle(sprite);
  }
  while (sprites_.size() > n) sprites_.pop_back();
}

void SpriteSet::AdvanceSprites(float t) {
  // Both clocks advance before any sprite moves, so all sprites of a frame see the same times.
  description_.AdvanceTime(t);
  description_.sprite_speed.Advance(t);
  for (SpriteParticle& sprite : sprites_) description_.UpdateParticle(sprite);
}

uint32_t SpriteSet::DrawCount() const {
  // A count of 20000 holds kMaxSprites = 16384 sprites, and no more than those are drawn.
  return std::min<uint32_t>(description_.GetDrawCount(), static_cast<uint32_t>(sprites_.size()));
}

void SpriteSet::AdvanceStrip() {
  const float total = description_.total_time;
  // At rate 4 the strip steps once more than 0.25 s have passed. A long frame still gives one
  // step, as the switch time becomes the current total and missed frames are not caught up.
  const float rate = description_.frame_rate;
  // A rate of 0 is an endless period: the strip stays where it is.
  if (rate != 0 && total - last_strip_switch_ > 1.0f / rate) {
    strip_frame_ = description_.NextFrame(strip_frame_);
    last_strip_switch_ = total;
  }
  if (last_strip_switch_ > total) last_strip_switch_ = 0;  // the clock was reset
}

void SpriteSet::WriteQuad(const SpriteParticle& s, SpriteVertex* v) const {
  float u0 = s.u_range[0], u1 = s.u_range[1];
  // A strip replaces the sprite's own u range: frame 2 of 4 covers 0.5 to 0.75. The flip comes
  // afterwards, so it mirrors within that frame.
  if (description_.animated_strip) {
    const float frames = static_cast<float>(description_.StripFrames());
    u0 = static_cast<float>(strip_frame_) / frames;
    u1 = static_cast<float>(strip_frame_ + 1) / frames;
  }
  if (description_.flip_u.Get()) std::swap(u0, u1);
  float v0 = s.v_range[0], v1 = s.v_range[1];
  if (description_.flip_v.Get()) std::swap(v0, v1);

  Vec3 p[4];
  Corners(s, p);
  // The time line's fade goes into the vertex only; storing it in the sprite would compound it
  // frame after frame.
  const uint32_t colour = description_.ApplyAlpha(s.colour);
  // Vertices 0 and 2 lie at the C + 2Y hh end and take v1; 1 and 3 take v0.
  const float u[4] = {u0, u0, u1, u1}, tv[4] = {v1, v0, v1, v0};
  for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, p[i].z, colour, u[i], tv[i]};
}

bool SpriteSet::BuildQuads() {
  const uint32_t n = static_cast<uint32_t>(sprites_.size());
  // Writing needs exactly 4n vertices. After a count of 0 the store still holds its old quads, so
  // the mismatch ends here, before the strip advances.
  if (store_.QuadCapacity() != n || n != description_.SpriteCount()) return false;
  AdvanceStrip();
  SpriteVertex* v = store_.Lock();
  if (!v) return false;
  for (uint32_t i = 0; i < n; ++i) WriteQuad(sprites_[i], v + size_t{4} * i);
  store_.Unlock();
  return true;
}

void SpriteSet::ScaleTexCoords(float uScale, float vScale) {
  const uint32_t n = static_cast<uint32_t>(sprites_.size());
  if (store_.QuadCapacity() != n) return;
  SpriteVertex* v = store_.Lock();
  if (!v) return;
  float u0 = 0, u1 = uScale, v0 = 0, v1 = vScale;
  if (description_.flip_u.Get()) std::swap(u0, u1);
  if (description_.flip_v.Get()) std::swap(v0, v1);
  for (uint32_t i = 0; i < n; ++i, v += 4) {
    v[0].u = u0, v[0].v = v1;
    v[1].u = u0, v[1].v = v0;
    v[2].u = u1, v[2].v = v1;
    v[3].u = u1, v[3].v = v0;
  }
  store_.Unlock();
}

void SpriteSet::AppendBounds(std::vector<CoveredRect>* list) const {
  for (const SpriteParticle& s : sprites_) {
    Vec3 corners[4];
    Corners(s, corners);
    // Turned axes or a negative half width can put any corner leftmost or topmost, so all four are
    // compared.
    float left = corners[0].x, top = corners[0].y, right = left, bottom = top;
    for (const Vec3& p : corners) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
    list->push_back({left, top, right - left, bottom - top});
  }
}

}  // namespace zv
