/*
 * Draws a coloured light by packing colour and strength into one four-value parameter and picking
 * the blend technique by mode. Render draws the picture quad itself instead of going through
 * RenderFull, so no "Scale" is set and the background mode plays no part.
 */
#include "effects/core/light_fx_ii.h"

#include "effects/core/brush_values.h"
#include "effects/core/move_waterfall.h"

namespace zv {

KL_LightFX_II::KL_LightFX_II() = default;

LightShape KL_LightFX_II::Shape() const {
  // These numbers differ from KL_LightFX, where 1 blinks and 0 pulses; a stored mode cannot be
  // moved between the two classes unchanged.
  switch (brightness_mode.Get()) {
    case 1:
      return LightShape::kPulse;
    case 2:
      return LightShape::kBlink;
    case 3:
      return LightShape::kFlicker;
    default:
      return LightShape::kSteady;
  }
}

void KL_LightFX_II::BlendColour(float out[4]) const {
  // Fills the three colour entries; the fourth carries the strength.
  ColourToFloats(color.Get(), out);
  out[3] = intensity.Result() * TimeLineValue(*this) * LightBrightness(Shape(), Time());
}

const char* KL_LightFX_II::Technique() const {
  static const char* const kBlends[] = {"Blend_Normal", "Blend_Screen", "Blend_ColorDodge", "Linear_Dodge",
                                        "Blend_Sum"};
  const int32_t mode = blend_mode.Get();
  return mode >= 0 && mode < 5 ? kBlends[mode] : nullptr;
}

void KL_LightFX_II::Render(DrawTarget& target) {
  float colour[4];
  BlendColour(colour);
  target.SetFloatArray("BlendColor", colour, 4);
  target.BindImage("Mask");
  target.SetTexture("Background", TextureRef::Background());
  if (const char* technique = Technique()) target.SetTechnique(technique);
  target.DrawPictureQuad();
}

void KL_LightFX_II::ConvertOlder(ReadContext&, int32_t version) {
  if (version >= 2) return;
  effect_link = KL_HLSLEffectFile(kOlderLightIIEffectNumber, kCommonResourceModule);
  if (blend_mode.Get() == 3) {
    // The old value goes into the undo history before it is overwritten.
    blend_mode.Undo().PushHistory();
    blend_mode.Set(4);
  }
}

}  // namespace zv
