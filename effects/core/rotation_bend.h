// Two central effects whose compiled effects the document supplies: the rotation turns the
// scene about its centre, optionally squeezed into a tilted ellipse, over the whole
// picture; the bend sways the scene about its centre on the grid over the covered area.
#pragma once

#include "effects/core/fx_bases.h"

namespace zv {

class KL_RotationFX : public StoredLevel<KL_RotationFX, KL_CentralBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_RotationFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("ellipse", &KL_RotationFX::ellipse).Notified(), Stored("tilt", &KL_RotationFX::tilt),
                  Stored("reverse", &KL_RotationFX::reverse));
  }

  KL_RotationFX();
  KL_RotationFX(const KL_RotationFX&) = default;

  void Advance(float t) override;
  // "coord_transf", "offset" and "mix_color", then the whole picture.
  void Render(DrawTarget& target) override;

  // Radians: the effect time, negated when reversed.
  float Angle() const { return angle_; }
  // "coord_transf": M11, M12, M21, M22 of the turn squeezed along the tilted axis.
  void CoordTransform(float out[4]) const;
  // The squeeze of the turn; a stored 0 (which would divide by zero) turns in a circle.
  float EllipseRatio() const;
  // "offset": minus the centre in fractions of the picture the view holds.
  void Offset(float out[2]) const;
  // "mix_color": white, its alpha the time line's value in time mode 1.
  void MixColor(float out[4]) const;

  UINTSclaleTo<float> ellipse{0, 0.001f};  // ratio of the squeeze
  MediaParamT<uint32_t> tilt;              // degrees of the ellipse's axis
  MediaParamT<int32_t> reverse;            // nonzero: clockwise

 private:
  float angle_ = 0;
};

class KL_BendFX : public StoredLevel<KL_BendFX, KL_CentralBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_BendFX";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    return Fields(Stored("forward", &KL_BendFX::forward).Notified(), Stored("backward", &KL_BendFX::backward).Notified(),
                  Stored("bend", &KL_BendFX::bend).Notified(), Stored("motion_mode", &KL_BendFX::motion_mode))
        .ThenConvert(&KL_BendFX::ConvertOlder);
  }

  KL_BendFX();
  KL_BendFX(const KL_BendFX&) = default;

  uint32_t GridCells() const override { return 2; }
  void Advance(float t) override;
  // The common parameters, "Center", "Angle" and "Bend", then the covered area.
  void Render(DrawTarget& target) override;

  float BendAngle() const { return bend_angle_; }

  UINTSclaleTo<float> forward{0, 0.002f};   // A
  UINTSclaleTo<float> backward{0, 0.002f};  // B
  UINTSclaleTo<float> bend{0, 0.02f};       // "Bend"
  // 0 constant -A, 1 constant A, 2 and above the wave kinds.
  MediaParamT<int32_t> motion_mode;

 private:
  // Version 1 numbered its modes from the sine: stored 0 is the sine.
  void ConvertOlder(ReadContext& ctx, int32_t version);

  float bend_angle_ = 0;
};

}  // namespace zv
