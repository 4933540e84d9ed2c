// Three warps that push the scene in a cycle whose phase runs from 0 to 1 every 2 pi of
// effect time: along a direction, towards or away from a centre, and in an elliptical swirl
// about a centre. Their compiled effects come from the document; each draws on the grid
// over the covered area after the common parameters.
#pragma once

#include "effects/core/fx_bases.h"
#include "render/core/matrix.h"

namespace zv {

// The phase of the warp cycle at effect time T: T / 2 pi - floor(T / 2 pi).
float WarpPhase(float effectTime);

class KL_TarnvaleLinear : public StoredLevel<KL_TarnvaleLinear, KL_DirectionBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_TarnvaleLinear";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  KL_TarnvaleLinear();
  KL_TarnvaleLinear(const KL_TarnvaleLinear&) = default;

  uint32_t GridCells() const override { return 2; }
  // The common parameters, "Direction" and "Shift", then the covered area.
  void Render(DrawTarget& target) override;

  // "Direction": the direction scaled by the amount.
  void Push(float out[2]) const;
};

class KL_TarnvaleRadial : public StoredLevel<KL_TarnvaleRadial, KL_CentralBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_TarnvaleRadial";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    return Fields(Stored("amplitude", &KL_TarnvaleRadial::amplitude).Notified(),
                  Stored("swap", &KL_TarnvaleRadial::swap).Since(2))
        .ThenConvert(&KL_TarnvaleRadial::ConvertOlder);
  }

  KL_TarnvaleRadial();
  KL_TarnvaleRadial(const KL_TarnvaleRadial&) = default;

  uint32_t GridCells() const override { return 2; }
  // The common parameters, "Center", "Amplitude" and "Shift", then the covered area.
  void Render(DrawTarget& target) override;

  // "Amplitude": (amplitude, 0) when swapped, else (0, amplitude).
  void Amplitude(float out[2]) const;

  UINTSclaleTo<float> amplitude{0, 0.005f};
  MediaParamT<int32_t> swap;

 private:
  // Version 1 had no swap.
  void ConvertOlder(ReadContext& ctx, int32_t version);
};

class KL_TarnvaleVortical : public StoredLevel<KL_TarnvaleVortical, KL_CentralBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_TarnvaleVortical";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_TarnvaleVortical;
    return Fields(Stored("ellipse", &C::ellipse).Notified(), Stored("tilt", &C::tilt), Stored("reverse", &C::reverse),
                  Stored("amplitude", &C::amplitude).Notified());
  }

  KL_TarnvaleVortical();
  KL_TarnvaleVortical(const KL_TarnvaleVortical&) = default;

  uint32_t GridCells() const override { return 2; }
  // The common parameters, "Center", "r_matrix2", "r_matrix3", "ElipsDeform", "Amplitude"
  // and "Shift", then the covered area.
  void Render(DrawTarget& target) override;

  // "r_matrix2" turns by the tilt, "r_matrix3" back.
  Matrix TiltTurn() const;
  Matrix TiltTurnBack() const;
  // "Amplitude": negated only for a reverse of exactly 1.
  float SwirlAmplitude() const { return reverse.Get() == 1 ? -amplitude.Result() : amplitude.Result(); }

  UINTSclaleTo<float> ellipse{0, 0.001f};    // "ElipsDeform"
  MediaParamT<uint32_t> tilt;                // degrees of the ellipse's axis
  MediaParamT<int32_t> reverse;              // 1: the other way round
  UINTSclaleTo<float> amplitude{0, 0.005f};  // strength of the swirl
};

}  // namespace zv
