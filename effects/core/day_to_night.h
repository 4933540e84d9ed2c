// The day-to-night grade of the covered area: the scene multiplied by one colour,
// soft-lit with another and desaturated, fading in with the object's time line. Its
// compiled effect comes from the document; it draws on the grid over the covered area.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

class KL_DayToNight : public StoredLevel<KL_DayToNight, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_DayToNight";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("multiply_color", &KL_DayToNight::multiply_color),
                  Stored("soft_light_color", &KL_DayToNight::soft_light_color),
                  Stored("desaturation", &KL_DayToNight::desaturation).Notified());
  }

  KL_DayToNight() = default;
  KL_DayToNight(const KL_DayToNight&) = default;

  uint32_t GridCells() const override { return 2; }
  // The common parameters, "mul_color", "soft_light_color", "Fade" and "Disaturate", then
  // the covered area.
  void Render(DrawTarget& target) override;

  // "mul_color": (R, G, B) / 255 of the multiply colour, alpha 1.
  void MultiplyColor(float out[4]) const;
  // "Fade": sin(v x pi / 2), the grade easing in as the time line's value v rises to 1.
  float Fade() const;

  SmartCOLORREF multiply_color{0};  // "mul_color"
  SmartColorHSB soft_light_color;   // "soft_light_color": its four colour floats
  UINTSclaleTo<float> desaturation{0, 0.01f};  // "Disaturate"
};

}  // namespace zv
