// The underwater wobble: the whole scene drawn again as if seen through moving water. It
// has no reader of its own: the underwater picture light owns one, reads it as a nested
// record and draws it over the finished frame.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kUnderwaterEffectNumber = 88;

class KL_UnderwaterFX : public StoredLevel<KL_UnderwaterFX, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_UnderwaterFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("amplitude", &KL_UnderwaterFX::amplitude).Notified(),
                  Stored("frequency", &KL_UnderwaterFX::frequency).Notified());
  }

  KL_UnderwaterFX();
  KL_UnderwaterFX(const KL_UnderwaterFX&) = default;

  // "frequency", "amplitude", "time", then the whole picture.
  void Render(DrawTarget& target) override;

  // "frequency": (f × w / h, f) with f = 1 / frequency.
  void Frequency(float width, float height, float out[2]) const;
  // "time": the effect time × 0.08.
  float WaveTime() const { return Time() * 0.08f; }

  UINTSclaleTo<float> amplitude{50, 0.000125f};          // "amplitude"
  UINTSclaleTo<float> frequency{50, 0.002f, 0.001f};     // wave length; never below 0.001
};

}  // namespace zv
