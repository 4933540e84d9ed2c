// The light over the picture whose strength pulses, blinks or flickers with the effect time
// and follows the object's time line: it hands effect 76 one multiplier. The shapes of its
// strength are shared with the coloured light (light_fx_ii.h).
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kLightEffectNumber = 76;

enum class LightShape { kSteady, kPulse, kBlink, kFlicker };

// The strength of a light shape at effect time T: steady 1; pulse S(T) = (sin 0.2T + 1) / 2;
// blink 1 while S(T) > 0.5, else 0; flicker (two octaves of noise at 10 T, plus 1) / 2,
// about 0 to 1.
float LightBrightness(LightShape shape, float time);

class KL_LightFX : public StoredLevel<KL_LightFX, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_LightFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("intensity", &KL_LightFX::intensity).Notified(),
                  Stored("brightness_mode", &KL_LightFX::brightness_mode));
  }

  KL_LightFX();
  KL_LightFX(const KL_LightFX&) = default;

  // "multiplier", then the whole picture.
  void Render(DrawTarget& target) override;

  // Mode 1 blinks, 2 and above flicker, anything else pulses.
  LightShape Shape() const;
  // "multiplier": time-line value × intensity × brightness.
  float Multiplier() const;

  UINTSclaleTo<float> intensity{40, 0.01f};  // peak strength
  MediaParamT<int32_t> brightness_mode;
};

}  // namespace zv
