// KL_Aurora: a curtain of light made of sprayed points that three sine waves run along:
// one pushes the points sideways, one stretches their quads, one brightens them. A
// point's place along the curtain is its stored channel 0.
#pragma once

#include "particles/core/air_brush.h"

namespace zv {

class KL_Aurora : public StoredLevel<KL_Aurora, KL_AirBrush> {
 public:
  static constexpr char16_t kTag[] = u"KL_Aurora";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_Aurora;
    return Fields(Stored("height", &C::height), Stored("stretch_speed", &C::stretch_speed),
                  Stored("stretch_amount", &C::stretch_amount).Notified(),
                  Stored("stretch_wavelength", &C::stretch_wavelength).Notified(),
                  Stored("glow_speed", &C::glow_speed), Stored("glow_amount", &C::glow_amount).Notified(),
                  Stored("glow_wavelength", &C::glow_wavelength).Notified(), Stored("sway_speed", &C::sway_speed),
                  Stored("sway_amount", &C::sway_amount).Notified(),
                  Stored("sway_wavelength", &C::sway_wavelength).Notified(),
                  Stored("sway_direction", &C::sway_direction));
  }

  KL_Aurora();
  KL_Aurora(const KL_Aurora&) = default;

  // The three wave clocks, then the quads; no processes run.
  void Update(float t, QuadLayers* layers) override;
  // Layer 0 into the off-screen target, then the composite; nothing without an image.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  void FillAuroraQuads(QuadLayers* layers) const;

  MediaParamT<uint32_t> height;                   // H
  MediaSpeedParam stretch_speed;                  // clock 1
  UINTSclaleTo<float> stretch_amount{0, 0.01f};   // A1
  UINTSclaleTo<float> stretch_wavelength{0, 1.0f, 1.0f};
  MediaSpeedParam glow_speed;                     // clock 2
  UINTSclaleTo<float> glow_amount{0, 0.01f};      // A2
  UINTSclaleTo<float> glow_wavelength{0, 1.0f, 1.0f};
  MediaSpeedParam sway_speed;                     // clock 3
  UINTSclaleTo<float> sway_amount{0, 1.0f};       // A3, pixels
  UINTSclaleTo<float> sway_wavelength{0, 1.0f, 1.0f};
  MediaParamT<uint32_t> sway_direction;           // degrees
};

}  // namespace zv
