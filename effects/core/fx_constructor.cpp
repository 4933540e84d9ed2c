/*
 * Turns an effect's stored values into the clock, scale arrays and draw calls its shader works
 * from. Placement sizes come in through PlaceOnView, which hands over to the subclass hook
 * OnPlaced. Advance moves the clock that Wave reads, so it has to run before a frame's values are
 * computed. The draw helpers are const: they take the picture size from the target, pass the
 * pattern scale through PatternScale before dividing by it, and choose the technique from the
 * background mode.
 */
#include "effects/core/fx_constructor.h"

#include <cmath>

#include "document/timeline.h"
#include "render/core/noise.h"

namespace zv {
float TimeLineValue(const MRV_RenderObjData& data) {
  const MRV_Timing* line = data.timing.TimeLine();
  return line ? line->GetValue() : 1.0f;
}

void ColorOf(uint32_t c, float out[3]) {
  // The top byte is ignored. For example 0x00FF8000 gives (0, 0.502, 1).
  out[0] = static_cast<float>(c & 0xFFu) / 255.0f;
  out[1] = static_cast<float>((c >> 8) & 0xFFu) / 255.0f;
  out[2] = static_cast<float>((c >> 16) & 0xFFu) / 255.0f;
}

KL_FX_Constructor::KL_FX_Constructor() { mask_key.guid = NewGuid(); }

// Every parameter copied by value (scaled views recomputed by their copy constructors); the
// clone shares the description's mask key.
KL_FX_Constructor::KL_FX_Constructor(const KL_FX_Constructor& other)
    : StoredLevel(other), speed(other.speed), background_mode(other.background_mode),
      effect_link(other.effect_link), scale(other.scale), reserved(other.reserved),
      mask_key(other.mask_key) {
  // The clone goes on from the same effect time as its source. The placement is not copied, so a
  // clone counts as never placed and its first PlaceOnView does the work.
  speed.step = other.speed.step;
  speed.time = other.speed.time;
  speed.last = other.speed.last;
  for (int i = 0; i < 4; ++i) covered.corners[i].Assign(other.covered.corners[i].Get());
}

void KL_FX_Constructor::AddCoveredRect(std::vector<CoveredRect>* list) const {
  // Corners 0 and 3 are opposite corners. Nothing is reordered, so width or height is negative
  // when corner 3 lies left of or above corner 0.
  const Vec3 a = covered.corners[0].Get();
  const Vec3 d = covered.corners[3].Get();
  list->push_back({a.x, a.y, d.x - a.x, d.y - a.y});
}

MRV_RenderObj* KL_FX_Constructor::CreateRuntimeObject() { return RuntimeFactory<KL_FX_Constructor>::Create(*this); }

void KL_FX_Constructor::NewMaskKey() { mask_key = MaskKey{NewGuid(), u"", true}; }

bool KL_FX_Constructor::PlaceOnView(const FxPlacement& placement) {
  // The flag makes the first call count even when every size is zero, which equals the default
  // placement. The sizes are stored before OnPlaced so that an override can read them through
  // Placement().
  if (was_placed_ && placement == placement_) return false;
  placement_ = placement;
  was_placed_ = true;
  OnPlaced();
  return true;
}

// A document that stores no mask for the key leaves the mask null: the effect shows
// wherever it draws.
void KL_FX_Constructor::DeclareResources(ResourceList& list) {
  list.Effect(effect_link);
  list.GuidImage("Mask", mask_key.Key());
}

void KL_FX_Constructor::Advance(float t) { speed.Advance(t); }

float KL_FX_Constructor::Wave(int32_t kind) const {
  const float t = speed.time;
  switch (kind) {
    case kWaveTriangle: {
      // One cycle per 2 pi, like the sine, but starting at its lowest point: t = 0 gives -1, pi
      // gives 1 and 3 pi / 2 gives 0. Subtracting the floor keeps the fraction in 0 to 1 for
      // negative times too.
      const float p = t / 6.2831855f;
      float f = p - std::floor(p);
      if (f > 0.5f) f = 1.0f - f;
      return (f - 0.25f) * 4.0f;
    }
    case kWaveSine:
      return std::sin(t);
    case kWaveNoise:
      return static_cast<float>(OctaveNoise1D(3, t * 50.0, 75.0, 0.5));
    default:
      return 0.0f;
  }
}

namespace {

// Width over height; a picture without a height (none loaded) counts as square.
float AspectOf(float w, float h) { return h > 0 && w > 0 ? w / h : 1.0f; }

}  // namespace

float KL_FX_Constructor::PatternScale() const {
  const float s = scale.Result();
  // NaN fails the first test as well. With a factor of 0.02 and no offset, a stored 0 yields 0.02;
  // if even that is unusable, 1 is returned.
  if (s > 0 && std::isfinite(s)) return s;
  const float smallest = scale.Scale() + scale.Offset();
  return smallest > 0 && std::isfinite(smallest) ? smallest : 1.0f;
}

void KL_FX_Constructor::FullScale(float w, float h, float out[2]) const {
  const float s = PatternScale();
  out[0] = AspectOf(w, h) / s;
  out[1] = 1.0f / s;
}

void KL_FX_Constructor::CommonScale(float w, float h, float out[4]) const {
  const float s = PatternScale();
  const float a = AspectOf(w, h);
  // The last two values are the reciprocals of the first two. An 800 x 400 picture with s = 0.5
  // gives {4, 2, 0.25, 0.5}.
  out[0] = a / s;
  out[1] = 1.0f / s;
  out[2] = s / a;
  out[3] = s;
}

void KL_FX_Constructor::RenderFull(DrawTarget& target) const {
  target.SetTechnique(MainTechnique());
  float s[2];
  FullScale(target.PictureWidth(), target.PictureHeight(), s);
  target.SetFloatArray("Scale", s, 2);
  target.BindImage("Mask");
  target.SetTexture("Background", TextureRef::Background());
  target.DrawPictureQuad();
}

void KL_FX_Constructor::SetCommonParams(DrawTarget& target) const {
  float s[4];
  CommonScale(target.PictureWidth(), target.PictureHeight(), s);
  target.SetFloatArray("Scale", s, 4);
  target.BindImage("Mask");
  target.SetTexture("Background", TextureRef::Background());
  target.SetTechnique(MainTechnique());
}

void KL_FX_Constructor::DrawCovered(DrawTarget& target) const {
  if (background_mode.Get() == 0) {
    target.SetTechnique("Main");
    target.DrawGrid();
  } else {
    target.SetTechnique("MainFX");
    target.DrawPictureQuad();
  }
}

}  // namespace zv
