// The waves: parallel waves running across the picture in one direction, their height
// following the object's time line.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kWavesEffectNumber = 77;

class KL_WavesFX : public StoredLevel<KL_WavesFX, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_WavesFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_WavesFX;
    return Fields(Stored("amplitude", &C::amplitude).Notified(), Stored("frequency", &C::frequency).Notified(),
                  Stored("angle", &C::angle), Stored("reverse_normal", &C::reverse_normal));
  }

  KL_WavesFX();
  KL_WavesFX(const KL_WavesFX& other);

  // "direction", "direction_n", "frequency", "amplitude", "time", then the whole picture.
  void Render(DrawTarget& target) override;

  // (cos angle, −sin angle, 0, 0).
  const Vec4& Direction() const { return direction_; }
  // (sin angle, cos angle, 0, 0); with the reversed normal (−cos angle, sin angle, 0, 0).
  const Vec4& Normal() const { return normal_; }
  void UpdateVectors();

  UINTSclaleTo<float> amplitude{50, 0.00025f};        // wave height
  UINTSclaleTo<float> frequency{50, 0.0005f, 0.001f};  // wave length; never below 0.001
  MediaParamT<uint32_t> angle;                         // degrees
  MediaParamT<int32_t> reverse_normal;

 private:
  Vec4 direction_{1, 0, 0, 0};
  Vec4 normal_{0, 1, 0, 0};
  SmartCalbackCtrl<KL_WavesFX> angle_callback_{&KL_WavesFX::UpdateVectors, this};
  SmartCalbackCtrl<KL_WavesFX> normal_callback_{&KL_WavesFX::UpdateVectors, this};
};

}  // namespace zv
