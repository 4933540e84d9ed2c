// The text objects of older documents, built on the single-sprite object (MRV_StaticObject):
// the text comes as the images of the particle look, rendered by the authoring tool, and
// is drawn on the object's one quad through effect 198 of "common_res.dll" ("Main", and
// "Shadow" for a drop shadow), parameters "Texture", "Shift" (float2, texture units: the
// texture is sampled at the quad's coordinates minus it) and "Color" (the shadow's):
//   KL_StaticText    the text (over a second image when there is one), with its shadow;
//   KL_ScrollingTex  the image crosses the quad once per cycle of the time line;
//   KL_TextLink      a static text that shows the hand cursor under the pointer.
// The style block keeps what the authoring tool rendered the text with.
#pragma once

#include <cstdint>

#include "document/media_params.h"
#include "document/stored_level.h"
#include "particles/systems/core/single_sprite.h"

namespace zv {

struct TextStyleBlock {
  MediaParamT<mrv_string> text;
  MediaParamT<mrv_string> face;
  MediaParamT<uint32_t> value1{0};
  MediaParamT<int32_t> int1{0}, int2{0};
  SmartCOLORREF colour1{0};
  MediaParamT<int32_t> int3{0}, int4{0}, int5{0};
  SmartCOLORREF colour2{0};
  MediaParamT<uint32_t> value2{0}, value3{0};
  MediaParamT<int32_t> int6{0};
  SmartCOLORREF colour3{0};
  MediaParamT<uint32_t> value4{0};
};

class KL_StaticText : public StoredLevel<KL_StaticText, MRV_StaticObject> {
 public:
  static constexpr char16_t kTag[] = u"KL_StaticText";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_StaticText;
    using S = TextStyleBlock;
    using A = ColorAlphaParam;
    return Fields(Stored("text", &C::style, &S::text), Stored("face", &C::style, &S::face),
                  Stored("style_value1", &C::style, &S::value1), Stored("style_int1", &C::style, &S::int1),
                  Stored("style_int2", &C::style, &S::int2), Stored("style_colour1", &C::style, &S::colour1),
                  Stored("style_int3", &C::style, &S::int3), Stored("style_int4", &C::style, &S::int4),
                  Stored("style_int5", &C::style, &S::int5), Stored("style_colour2", &C::style, &S::colour2),
                  Stored("style_value2", &C::style, &S::value2), Stored("style_value3", &C::style, &S::value3),
                  Stored("style_int6", &C::style, &S::int6), Stored("style_colour3", &C::style, &S::colour3),
                  Stored("style_value4", &C::style, &S::value4), Stored("shadow", &C::shadow),
                  Stored("shadow_colour", &C::shadow_colour, &A::color),
                  Stored("shadow_transparency", &C::shadow_colour, &A::transparency).Notified(),
                  Stored("shadow_distance", &C::shadow_distance),
                  // Notified, so that its axes (the shadow's direction) follow what was read.
                  Stored("shadow_direction", &C::shadow_direction).Notified(),
                  Stored("second_colour", &C::second_colour, &A::color),
                  Stored("second_transparency", &C::second_colour, &A::transparency).Notified(),
                  Stored("third_colour", &C::third_colour, &A::color),
                  Stored("third_transparency", &C::third_colour, &A::transparency).Notified(),
                  Stored("further_value1", &C::further_value1), Stored("further_value2", &C::further_value2));
  }

  KL_StaticText() = default;
  KL_StaticText(const KL_StaticText&) = default;

  // Effect 198 of "common_res.dll", then the look's resources and the quad.
  void AttachMech(ParticleMech* mech) override;
  // The second image under the text, then the shadow and the text.
  void Render(ParticleDrawTarget& target) override;
  // The look's textures again (and its effect).
  virtual void RebuildTextures();

  // The shadow pass when it is on, then "Main", both at shift s (texture units).
  void DrawShadowAndMain(ParticleDrawTarget& target, const float s[2]) const;
  // The shadow's shift from the text's: its direction x distance, in texture units of the
  // first image (none for an image without a size).
  void ShadowShift(const float s[2], float out[2]) const;

  TextStyleBlock style;
  MediaParamT<int32_t> shadow{0};
  ColorAlphaParam shadow_colour;
  MediaParamT<uint32_t> shadow_distance{0};  // pixels
  MediaDirection shadow_direction{0};
  ColorAlphaParam second_colour;              // stored only
  ColorAlphaParam third_colour;               // stored only
  MediaParamT<uint32_t> further_value1{0}, further_value2{0};
};

class KL_ScrollingTex : public StoredLevel<KL_ScrollingTex, KL_StaticText> {
 public:
  static constexpr char16_t kTag[] = u"KL_ScrollingTex";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("direction", &KL_ScrollingTex::direction)); }

  KL_ScrollingTex() = default;
  KL_ScrollingTex(const KL_ScrollingTex&) = default;

  // The base reset, then the image back to where it enters.
  void Reset() override;
  void AttachMech(ParticleMech* mech) override;
  // The quad on the corners with the texture window along the direction.
  void InitParticle() override;
  // The system's step, the quad in full colour, the image on by its speed.
  void Update(float t) override;
  void Render(ParticleDrawTarget& target) override;

  // Along v (directions 0 and 1) or along u (2 and 3).
  bool AlongV() const { return direction.Get() != 2 && direction.Get() != 3; }
  // The first image's u and v extent and size (1, 1 and 0 x 0 without one).
  float USpan() const;
  float VSpan() const;

  MediaParamT<int32_t> direction{0};
  float offset = 0;  // texture units
  float scroll_speed = 0;
  float spare = 0;
  float window = 0;  // the part of the texture's u or v range the quad shows
};

class KL_TextLink : public StoredLevel<KL_TextLink, KL_StaticText> {
 public:
  static constexpr char16_t kTag[] = u"KL_TextLink";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("link", &KL_TextLink::link)); }

  KL_TextLink() = default;
  KL_TextLink(const KL_TextLink&) = default;

  int OnMouseMove(int x, int y) override;
  void OnClick(int x, int y) override;
  bool HitTest(float x, float y) const override;
  // The same for a point in view pixels: inside the corners C0 to C3.
  bool HitsViewPoint(float x, float y) const;

  MediaParamT<uint32_t> link{0};  // stored and copied; the player follows no link
};

}  // namespace zv
