/*
 * Draws text that is already an image on a single quad, moving it by a shift passed to the effect
 * rather than by moving vertices. Rendering selects the look, then draws the optional shadow and
 * the text over it. For scrolling text, InitParticle computes the window that Reset and Update
 * work with, so a start offset taken earlier uses an old window. Update then advances the offset
 * and Render turns it into the shift.
 */
#include "objects/text/core/older_texts.h"

#include "objects/text/core/text_pointer.h"

namespace zv {
namespace {

constexpr int32_t kTextEffectResource = 198;
constexpr char16_t kTextEffectModule[] = u"common_res.dll";

// The media corners run left top, left bottom, right top, right bottom, so each pair is swapped
// here. InitParticle's texture coordinates rely on the resulting order.
void SetCorners(QuadVertex* quad, const MediaQuad& corners) {
  // Left bottom, left top, right bottom, right top.
  const Vec3 p[4] = {corners.corners[1].Get(), corners.corners[0].Get(), corners.corners[3].Get(),
                     corners.corners[2].Get()};
  for (int k = 0; k < 4; ++k) {
    quad[k].x = p[k].x;
    quad[k].y = p[k].y;
    quad[k].z = p[k].z;
  }
}

}  // namespace

// ---- static text

void KL_StaticText::AttachMech(ParticleMech* m) {
  // Assigned before the base attaches, because the look's resources are loaded there.
  properties.effect.Assign({kTextEffectModule, kTextEffectResource});
  MRV_StaticObject::AttachMech(m);
}

void KL_StaticText::RebuildTextures() {
  if (mech) mech->LoadLook(properties);
}

void KL_StaticText::ShadowShift(const float s[2], float out[2]) const {
  const SpriteFrames* first = properties.FirstSprite();
  const Vec4& d = shadow_direction.AxisX();
  const float distance = static_cast<float>(shadow_distance.Get());
  const float w = first ? static_cast<float>(first->width) : 0.0f;
  const float h = first ? static_cast<float>(first->height) : 0.0f;
  // An image without a size has no texel to measure the distance in.
  out[0] = w > 0 ? s[0] + d.x * distance / w : s[0];
  // Sampling subtracts the shift, so a positive d.y moves the shadow toward smaller v. With d.y =
  // 1, 8 pixels on an image 256 high take 0.03125 from s[1].
  out[1] = h > 0 ? s[1] - d.y * distance / h : s[1];
}

void KL_StaticText::DrawShadowAndMain(ParticleDrawTarget& target, const float s[2]) const {
  target.SetTexture("Texture", ParticleTexture::kFrame, 0);
  if (shadow.Get() != 0) {
    const uint32_t c = shadow_colour.color.Get();
    // Red sits in the low byte: 0x0000FF gives 1, 0, 0.
    const float color[4] = {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                            static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                            static_cast<float>(shadow_colour.Alpha()) / 255.0f};
    float shifted[2];
    ShadowShift(s, shifted);
    target.SetFloatArray("Color", color, 4);
    target.SetFloatArray("Shift", shifted, 2);
    target.DrawPart(0, "Shadow");
  }
  // Set even after a shadow pass, which leaves its own shift in the effect.
  target.SetFloatArray("Shift", s, 2);
  target.DrawPart(0, "Main");
}

void KL_StaticText::Render(ParticleDrawTarget& target) {
  target.UseLook(properties);
  if (!target.HasEffect() || !target.HasFrame(0)) return;
  const float none[2] = {0, 0};
  // The second image under the text; without one there is nothing to draw it with (the
  // texture would be whatever the effect held last).
  if (properties.images.size() > 1 && target.HasFrame(1)) {
    target.SetTexture("Texture", ParticleTexture::kFrame, 1);
    target.SetFloatArray("Shift", none, 2);
    target.DrawPart(0, "Main");
  }
  DrawShadowAndMain(target, none);
}

// ---- scrolling text

float KL_ScrollingTex::USpan() const {
  const SpriteFrames* first = properties.FirstSprite();
  return first ? first->u_scale : 1.0f;
}

float KL_ScrollingTex::VSpan() const {
  const SpriteFrames* first = properties.FirstSprite();
  return first ? first->v_scale : 1.0f;
}

// At offset o the quad samples from -o to window - o along the scroll axis. With a span of 1 and a
// window of 0.5, the default start of 0.5 samples -0.5 to 0 and the start of -1 samples 1 to 1.5.
// Either way the image begins just outside the quad.
void KL_ScrollingTex::Reset() {
  KL_StaticText::Reset();
  switch (direction.Get()) {
    case 1: offset = -VSpan(); break;
    case 3: offset = -USpan(); break;
    default: offset = window; break;
  }
}

void KL_ScrollingTex::AttachMech(ParticleMech* m) { KL_StaticText::AttachMech(m); }

void KL_ScrollingTex::InitParticle() {
  if (!mech) return;
  QuadVertex* quad = mech->Parts().Lock(0);
  if (!quad) return;
  SetCorners(quad, corners);
  const SpriteFrames* first = properties.FirstSprite();
  const float su = USpan(), sv = VSpan();
  const float w = first ? static_cast<float>(first->width) : 0.0f;
  const float h = first ? static_cast<float>(first->height) : 0.0f;
  const Vec3 c0 = corners.corners[0].Get(), c3 = corners.corners[3].Get();
  float a = su, b = sv;
  // One texel a pixel along the direction; an image without a size shows whole.
  if (AlongV()) {
    // A quad 100 pixels high on an image 400 high with sv = 1 gets a window of 0.25. The corners
    // must have c3 below c0, y growing downward, for the window to be positive.
    window = h > 0 ? sv * (c3.y - c0.y) / h : sv;
    b = window;
  } else {
    window = w > 0 ? su * (c3.x - c0.x) / w : su;
    a = window;
  }
  // The u, v pairs follow SetCorners' vertex order, with v = 0 at the top.
  const float uv[8] = {0, b, 0, 0, a, b, a, 0};
  for (int k = 0; k < 4; ++k) {
    quad[k].u = uv[2 * k];
    quad[k].v = uv[2 * k + 1];
  }
  mech->Parts().Unlock(0);
}

void KL_ScrollingTex::Update(float t) {
  // The system's step: its clock and the look's frames. Its particle list is empty, and
  // writing those quads would leave the object's own quad out of the part.
  speed.Advance(t);
  properties.Advance(t);
  if (mech) {
    ParticleParts& parts = mech->Parts();
    if (QuadVertex* quad = parts.Lock(0)) {
      const uint32_t color = properties.PackColor(1.0f);
      // Only the colour is rewritten; positions and texture coordinates stay as InitParticle left
      // them.
      for (int k = 0; k < 4; ++k) quad[k].color = color;
      parts.Unlock(0);
    }
  }
  const MRV_Timing* line = timing.TimeLine();
  const float cycle = line ? line->GetCycleLength() : 0.0f;
  if (cycle > 0 && TimelineState() != kHidden) {
    const float g = AlongV() ? VSpan() : USpan();
    // The image travels g + window in one cycle: with g = 1, window = 0.5 and a cycle of 3, the
    // rate is -0.5. Directions 1 and 3 start at -g, so they run upward to window instead.
    float rate = -(g + window) / cycle;
    if (direction.Get() == 1 || direction.Get() == 3) rate = -rate;
    offset += speed.step * rate;
  } else {
    // While hidden or without a cycle, the offset is held at its start, so the next showing begins
    // with the image entering. Nothing else here wraps the offset.
    Reset();
  }
}

void KL_ScrollingTex::Render(ParticleDrawTarget& target) {
  target.UseLook(properties);
  if (!target.HasEffect() || !target.HasFrame(0)) return;
  // The shift acts on the scroll axis alone. Unlike the static text, no second image is drawn
  // underneath.
  const float s[2] = {AlongV() ? 0.0f : offset, AlongV() ? offset : 0.0f};
  DrawShadowAndMain(target, s);
}

// ---- text link

bool KL_TextLink::HitsViewPoint(float x, float y) const {
  const Vec3 c0 = corners.corners[0].Get(), c3 = corners.corners[3].Get();
  // Edges count as hits. Corners 0 and 3 alone decide, so the quad is treated as an upright
  // rectangle; if c3 lies left of or above c0, nothing hits.
  return c0.y <= y && y <= c3.y && c0.x <= x && x <= c3.x;
}

bool KL_TextLink::HitTest(float x, float y) const {
  const std::optional<ViewPoint> p = PointerToView(x, y);
  // A pointer that gives no view point counts as a miss.
  return p && HitsViewPoint(p->x, p->y);
}

int KL_TextLink::OnMouseMove(int x, int y) {
  if (TimelineState() == kHidden || !HitTest(static_cast<float>(x), static_cast<float>(y))) return 0;
  ShowHandCursor();
  return 1;
}

void KL_TextLink::OnClick(int x, int y) {
  if (TimelineState() != kHidden) HitTest(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace zv
