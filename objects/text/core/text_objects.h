// The text objects: text the authoring tool rendered into a texture, which the document's
// resource manager keeps under a GUID key; the player draws no glyphs. Each is one quad of
// the stored width and height at its position (the effect-drawn sprite level at one place,
// KL_StatBaseFXCtrl), drawn through the text effect:
//   KL_StaticTextConstructor     "CommonVretexColor": the texture x the tint;
//   KL_ScrollingTextConstructor  "ScrollText": the texture runs through the quad in one of
//                                four directions, one scroll position per period;
//   KL_TextLinkConstructor       a static text that shows the hand cursor under the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "document/guid.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "objects/sprites/core/fx_sprite_levels.h"
#include "render/core/resource_keys.h"

namespace zv {

// The key of the rendered text in the resource manager.
struct TextTextureKey {
  Guid guid;
  std::u16string name;
  bool flag = true;
  friend bool operator==(const TextTextureKey&, const TextTextureKey&) = default;
  GuidKey Key() const { return GuidKey{guid.Bytes(), name, flag}; }
};

class KL_StaticTextConstructor : public StoredLevel<KL_StaticTextConstructor, KL_StatBaseFXCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_StaticTextConstructor";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_StaticTextConstructor;
    using K = TextTextureKey;
    return Fields(Stored("text_option_1", &C::text_option_1), Stored("text_option_2", &C::text_option_2),
                  Stored("text", &C::text), Custom("font", &C::ReadFont, &C::WriteFont),
                  CustomRead("legacy_timing", &C::ReadLegacyTiming).Until(1),
                  Stored("texture_guid", &C::texture_key, &K::guid).Since(3),
                  Stored("texture_name", &C::texture_key, &K::name).Since(3),
                  Stored("texture_flag", &C::texture_key, &K::flag).Since(3))
        .ThenConvert(&C::ConvertOlder);
  }

  KL_StaticTextConstructor();

  // Unplaced, a fresh key and the view's centre; then the effect.
  void LoadResources() override;
  // The effect, and the rendered text as "Texture1".
  void DeclareResources(ResourceList& list) const override;
  // One quad of the stored size at the position, in the tint.
  void UpdateParticle(SpriteParticle& sprite) override;
  // "CommonVretexColor" over the quad; nothing without the rendered text. Draws itself
  // (false: nothing more to draw).
  bool SetEffectParams(DrawTarget& target) override;

  MediaParamT<int32_t> text_option_1{0};  // stored for the authoring tool
  MediaParamT<int32_t> text_option_2{0};
  MediaParamT<mrv_string> text;
  FontMediaParam font;                    // stored; the texture already shows it
  ColorAlphaParam second_colour;          // not stored
  MediaParamT<uint32_t> spare_value{0};   // not stored
  TextTextureKey texture_key;

 private:
  void ReadFont(ReadContext& ctx, int32_t version);
  void WriteFont(WriteContext& ctx) const;
  // Version 1 kept its timing as four values (fade in, fade out, shown, hidden in
  // thousandths of a second).
  void ReadLegacyTiming(ReadContext& ctx, int32_t version);
  void ConvertOlder(ReadContext& ctx, int32_t version);

  uint32_t legacy_[4] = {};
};

class KL_ScrollingTextConstructor : public StoredLevel<KL_ScrollingTextConstructor, KL_StaticTextConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_ScrollingTextConstructor";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_ScrollingTextConstructor;
    return Fields(Stored("scroll_period", &C::scroll_period), Stored("direction", &C::direction),
                  Stored("texture_height", &C::texture_height).Since(2),
                  Stored("texture_width", &C::texture_width).Since(2));
  }

  enum Direction : int32_t { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };

  // The static text's quad, the scroll positions one view-clock step on, and the texture
  // window of the quad's own size (one texel a pixel).
  void UpdateParticle(SpriteParticle& sprite) override;
  // "ScrollText" with the shift ("ScrollShift", texture units) over the quad.
  bool SetEffectParams(DrawTarget& target) override;

  // The scroll positions advanced by a view-clock step dt, and the shifts from them.
  void AdvanceScroll(float dt);
  // The shift in texture units: the scroll shift times the quad's texture window.
  void ScrollShiftInTexture(float out[2]) const;
  // The quad's texture window (u, v extents); a texture without a stored size is taken
  // to be the quad's own size.
  float UExtent() const;
  float VExtent() const;

  MediaParamT<uint32_t> scroll_period{0};  // seconds of the view clock per scroll position
  MediaParamT<int32_t> direction{kRight};
  float texture_height = 0;  // pixels of the rendered text
  float texture_width = 0;
  float shift_y = 0, shift_x = 0;               // quad widths (heights) the text is moved by
  float vertical_position = 1.0f / 3.0f, horizontal_position = 0;
};

class KL_TextLinkConstructor : public StoredLevel<KL_TextLinkConstructor, KL_StaticTextConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_TextLinkConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("link", &KL_TextLinkConstructor::link)); }

  // The hand cursor (1) over the text while it is not hidden; 0 otherwise.
  int OnMouseMove(int x, int y) override;
  void OnClick(int x, int y) override;
  // Whether a window point falls on the quad (its halves by whole pixels).
  bool HitTest(float x, float y) const override;
  // The same for a point already in view pixels.
  bool HitsViewPoint(float x, float y) const;

  MediaParamT<uint32_t> link{0};  // stored and copied; the player follows no link
};

}  // namespace zv
