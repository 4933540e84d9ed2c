// The coloured light: a colour with a strength that pulses, blinks or flickers with the
// effect time and follows the object's time line, blended with the scene by one of five
// techniques. Its effect comes from the document; older records draw with effect 190.
#pragma once

#include "effects/core/light_fx.h"

namespace zv {

inline constexpr int32_t kOlderLightIIEffectNumber = 190;

class KL_LightFX_II : public StoredLevel<KL_LightFX_II, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_LightFX_II";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_LightFX_II;
    return Fields(Stored("intensity", &C::intensity).Notified(), Stored("brightness_mode", &C::brightness_mode),
                  Stored("blend_mode", &C::blend_mode), Stored("color", &C::color))
        .ThenConvert(&C::ConvertOlder);
  }

  KL_LightFX_II();
  KL_LightFX_II(const KL_LightFX_II&) = default;

  // The grid is made (and kept over the covered area) but never drawn.
  uint32_t GridCells() const override { return 2; }
  // Blend modes 1 to 4 blend with the scene drawn so far; the background mode is not used.
  bool UsesBackground() const override { return blend_mode.Get() > 0; }
  // "BlendColor", "Mask", "Background", the blend's technique and the whole picture.
  void Render(DrawTarget& target) override;

  // Mode 1 pulses, 2 blinks, 3 flickers, anything else is steady.
  LightShape Shape() const;
  // "BlendColor": the colour / 255 with the strength intensity × time-line value × brightness.
  void BlendColour(float out[4]) const;
  // The technique of the blend mode; null for a mode outside 0 to 4 (the effect's current
  // technique stays).
  const char* Technique() const;

  UINTSclaleTo<float> intensity{0, 0.01f};  // peak strength
  MediaParamT<int32_t> brightness_mode;
  MediaParamT<int32_t> blend_mode;          // 0 normal, 1 screen, 2 colour dodge, 3 linear dodge, 4 sum
  SmartCOLORREF color{0};

 private:
  // Version 1 drew with effect 190, which knew four blends: its fourth is now number 4.
  void ConvertOlder(ReadContext& ctx, int32_t version);
};

}  // namespace zv
