#include "objects/text/core/text_objects.h"

#include <cmath>

#include "document/class_registry.h"
#include "document/timeline.h"
#include "objects/text/core/text_pointer.h"

namespace zv {

// ---- static text

KL_StaticTextConstructor::KL_StaticTextConstructor() {
  texture_key.guid = NewGuid();
  colour.Set(0x0000FF);  // red
  timing.time_mode.Set(1);
  timing.flags |= 0x1;
  class_marker = 2;
}

void KL_StaticTextConstructor::ReadFont(ReadContext& ctx, int32_t) {
  FontData f;
  f.size = ctx.ParamValue();
  f.weight = static_cast<int32_t>(ctx.UInt());
  f.style = ctx.ParamValue();
  f.face = ctx.WString();
  font.Assign(f);
}

void KL_StaticTextConstructor::WriteFont(WriteContext& ctx) const {
  const FontData& f = font.Get();
  ctx.archive->WriteParamValue(f.size);
  ctx.archive->WriteUInt(static_cast<uint32_t>(f.weight));
  ctx.archive->WriteParamValue(f.style);
  ctx.archive->WriteWString(f.face);
}

void KL_StaticTextConstructor::ReadLegacyTiming(ReadContext& ctx, int32_t) {
  for (uint32_t& v : legacy_) v = ctx.UInt();
}

void KL_StaticTextConstructor::ConvertOlder(ReadContext&, int32_t version) {
  // Texts of versions 1 and 2 keep the fresh key they were made with: the document holds
  // no rendered text for them.
  if (version >= 2) return;
  const uint32_t a = legacy_[0], b = legacy_[1], c = legacy_[2], d = legacy_[3];
  if (c == 0) return;
  auto* line = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag));
  if (!line) return;
  line->hidden.min.Set(d / 10);
  line->hidden.max.Set(d / 10);
  line->shown.min.Set(c / 10);
  line->shown.max.Set(c / 10);
  line->fade_in.Set(a / 10);
  line->fade_out.Set(b / 10);
  timing.Assign(kRandom);
  timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
}

void KL_StaticTextConstructor::LoadResources() {
  if (placed == 0) texture_key = TextTextureKey{NewGuid(), u"", true};
  KL_StatBaseFXCtrl::LoadResources();  // the view's centre when unplaced
}

void KL_StaticTextConstructor::DeclareResources(ResourceList& list) const {
  KL_StatBaseFXCtrl::DeclareResources(list);
  list.GuidImage("Texture1", texture_key.Key());
}

void KL_StaticTextConstructor::UpdateParticle(SpriteParticle& s) {
  s.position = position.Get();
  s.half_width = static_cast<float>(width.Get()) * 0.5f;
  s.half_height = static_cast<float>(height.Get()) * 0.5f;
  Pack(s);
}

bool KL_StaticTextConstructor::SetEffectParams(DrawTarget& target) {
  // Without the rendered text the quad would be a plain block of the tint.
  if (target.TextureCount() == 0) return false;
  target.SetTechnique("CommonVretexColor");
  target.SetTexture("Texture1", TextureRef::Image(0));
  target.DrawLayer(0, true, 0, GetDrawCount());
  return false;
}

// ---- scrolling text

namespace {

// The shift of a scroll position: its fraction f (truncated toward zero) runs the text
// from one side of the quad through it and on past the other side.
float ShiftOf(float position) {
  const float f = position - std::trunc(position);
  return f > 0 ? 3 * f - 1 : 3 * f + 1;
}

}  // namespace

void KL_ScrollingTextConstructor::AdvanceScroll(float dt) {
  if (TimeLineState() == kHidden) {
    vertical_position = horizontal_position = 0;
  } else if (scroll_period.Get() != 0) {
    // A period of 0 has no rate: the text stands.
    const float step = dt / static_cast<float>(scroll_period.Get());
    switch (direction.Get()) {
      case kRight: horizontal_position += step; break;
      case kLeft: horizontal_position -= step; break;
      case kDown: vertical_position += step; break;
      case kUp: vertical_position -= step; break;
      default: break;
    }
  }
  // Keeps the fraction exact however long the show runs.
  horizontal_position -= std::trunc(horizontal_position);
  vertical_position -= std::trunc(vertical_position);
  if (direction.Get() == kDown || direction.Get() == kUp) {
    shift_x = 0;
    shift_y = ShiftOf(vertical_position);
  } else {
    shift_y = 0;
    shift_x = ShiftOf(horizontal_position);
  }
}

float KL_ScrollingTextConstructor::UExtent() const {
  return texture_width > 0 ? static_cast<float>(width.Get()) / texture_width : 1.0f;
}

float KL_ScrollingTextConstructor::VExtent() const {
  return texture_height > 0 ? static_cast<float>(height.Get()) / texture_height : 1.0f;
}

void KL_ScrollingTextConstructor::UpdateParticle(SpriteParticle& s) {
  KL_StaticTextConstructor::UpdateParticle(s);
  AdvanceScroll(time_step);
  s.u_range[0] = 0;
  s.u_range[1] = UExtent();
  s.v_range[0] = 0;
  s.v_range[1] = VExtent();
}

void KL_ScrollingTextConstructor::ScrollShiftInTexture(float out[2]) const {
  out[0] = shift_x * UExtent();
  out[1] = shift_y * VExtent();
}

bool KL_ScrollingTextConstructor::SetEffectParams(DrawTarget& target) {
  if (target.TextureCount() == 0) return false;
  float shift[2];
  ScrollShiftInTexture(shift);
  target.SetTechnique("ScrollText");
  target.SetTexture("Texture1", TextureRef::Image(0));
  target.SetFloatArray("ScrollShift", shift, 2);
  target.DrawLayer(0, true, 0, GetDrawCount());
  return false;
}

// ---- text link

bool KL_TextLinkConstructor::HitsViewPoint(float x, float y) const {
  const Vec3 c = position.Get();
  const float hw = static_cast<float>(width.Get() >> 1), hh = static_cast<float>(height.Get() >> 1);
  return c.x - hw <= x && x <= c.x + hw && c.y - hh <= y && y <= c.y + hh;
}

bool KL_TextLinkConstructor::HitTest(float x, float y) const {
  const std::optional<ViewPoint> p = PointerToView(x, y);
  return p && HitsViewPoint(p->x, p->y);
}

int KL_TextLinkConstructor::OnMouseMove(int x, int y) {
  if (TimeLineState() == kHidden || !HitTest(static_cast<float>(x), static_cast<float>(y))) return 0;
  ShowHandCursor();
  return 1;
}

void KL_TextLinkConstructor::OnClick(int x, int y) {
  // A click is only tested: the player follows no link.
  if (TimeLineState() != kHidden) HitTest(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace zv
