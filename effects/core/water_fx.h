// The water: a water surface over the picture lit through a bump map that turns over time,
// with two wave directions, shadows and a tint.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kWaterEffectNumber = 90;
inline constexpr int32_t kWaterBumpImageNumber = 89;

// "P1" and "P2", the surface curve's constants for the surface value a.
struct WaterSurface {
  float p1[3];
  float p2[3];
};

class KL_WaterFX : public StoredLevel<KL_WaterFX, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_WaterFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_WaterFX;
    return Fields(Stored("surface", &C::surface).Notified(), Stored("bump_turn", &C::bump_turn).Notified(),
                  Stored("second_wave", &C::second_wave).Notified(), Stored("first_wave", &C::first_wave).Notified(),
                  Stored("angle", &C::angle), Stored("shadows", &C::shadows).Notified(),
                  Stored("light_height", &C::light_height).Notified(), Stored("color", &C::color),
                  Stored("bump_image", &C::bump_image));
  }

  KL_WaterFX();
  KL_WaterFX(const KL_WaterFX& other);

  // The effect, "Mask" and "BumpMap".
  void DeclareResources(ResourceList& list) override;
  // Without its bump map the water draws nothing.
  void TakeResourceFacts(const ResourceFacts& facts) override;
  // The clock, then the bump transform turned to 4.5 × the effect time.
  void Advance(float t) override;
  // "BumpMap", the surface, waves and light, then the whole picture.
  void Render(DrawTarget& target) override;

  // (cos angle, sin angle, 0, 0): this effect turns by the angle itself.
  const Vec4& Direction() const { return direction_; }
  void UpdateDirection();
  // "BampTrans".
  const float* BumpTransform() const { return bump_transform_; }
  // With L = 2 / a − 1: P1 = (a − 1, −1, a − 1), P2 = (1, (√L + L) / (L − 1), 1); always
  // finite (see the .cpp for the surface values that would not be).
  WaterSurface Surface() const;
  // "Direction1" = direction × (−0.5 / first wave), "Direction2" = direction × (−0.5 × second wave).
  void Directions(float first[2], float second[2]) const;
  // "Vhalf": (1, 2, light height) of unit length.
  void HalfVector(float out[3]) const;

  UINTSclaleTo<float> surface{20, 0.0001f};          // a of "P1" and "P2"
  UINTSclaleTo<float> bump_turn{20, 0.001f};         // size of "BampTrans"
  UINTSclaleTo<float> second_wave{20, 0.00025f};     // length of "Direction2"
  UINTSclaleTo<float> first_wave{20, 0.0005f, 0.001f};  // "Direction1" ~ 1 / this; never below 0.001
  MediaParamT<uint32_t> angle{40};                   // degrees
  UINTSclaleTo<float> shadows{0, 0.01f};             // "Shadows"
  UINTSclaleTo<float> light_height{0, 0.1f};         // z of "Vhalf"
  SmartCOLORREF color;                               // "Color"; white
  KL_ImageFileLink bump_image;                       // "BumpMap"

 private:
  // (b·c, −b·n, b·n, b·c) with c, n the cosine and sine of 4.5 × the effect time.
  void TurnBumpTransform();

  Vec4 direction_{1, 0, 0, 0};
  float bump_transform_[4] = {0, 0, 0, 0};
  size_t bump_index_ = 0;       // the declared image
  bool bump_loaded_ = true;     // until what was loaded says otherwise
  SmartCalbackCtrl<KL_WaterFX> angle_callback_{&KL_WaterFX::UpdateDirection, this};
};

}  // namespace zv
