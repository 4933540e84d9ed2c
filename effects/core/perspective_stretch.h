// Two line effects whose compiled effects the document supplies, drawn on the grid over the
// covered area: the perspective tilts the scene about the line through the centre,
// swinging between a forward and a backward tilt; the stretch pulls the scene away from
// (or towards) that line.
#pragma once

#include "effects/core/fx_bases.h"

namespace zv {

class KL_PerspectiveFX : public StoredLevel<KL_PerspectiveFX, KL_LineBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_PerspectiveFX";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_PerspectiveFX;
    return Fields(Stored("forward_tilt", &C::forward_tilt).Notified(), Stored("tilt_depth", &C::depth).Notified(),
                  Stored("selector", &C::selector_).Only(1, 1), Stored("motion_mode", &C::motion_mode).Since(2),
                  Stored("backward_tilt", &C::backward_tilt).Since(3).Notified())
        .ThenConvert(&C::ConvertOlder);
  }

  KL_PerspectiveFX();
  KL_PerspectiveFX(const KL_PerspectiveFX&) = default;

  uint32_t GridCells() const override { return 2; }
  // The line parameters, "amplitude" and "p_amplitude", then the covered area.
  void Render(DrawTarget& target) override;

  // The tilt of this moment: "amplitude" (|cos phi| - 1) k and "p_amplitude"
  // sin phi x depth x k x 10, with k the larger tilt.
  struct Tilt {
    float amplitude, p_amplitude;
  };
  Tilt CurrentTilt() const;

  UINTSclaleTo<float> forward_tilt{0, 0.002f};   // a
  UINTSclaleTo<float> backward_tilt{0, 0.002f};  // b
  UINTSclaleTo<float> depth{0, 10.0f};           // scales "p_amplitude"
  // 0 forward only, 1 backward only, 2 and above the wave kinds.
  MediaParamT<int32_t> motion_mode;

 private:
  // Version 1 swung in a sine between equal tilts, or one way only as its selector said.
  void ConvertOlder(ReadContext& ctx, int32_t version);

  int32_t selector_ = 0;  // version 1 only: 0 forward, 1 backward, other both
};

class KL_StretchFX : public StoredLevel<KL_StretchFX, KL_LineBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_StretchFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("motion_mode", &KL_StretchFX::motion_mode), Stored("outward", &KL_StretchFX::outward).Notified(),
                  Stored("inward", &KL_StretchFX::inward).Notified());
  }

  KL_StretchFX();
  KL_StretchFX(const KL_StretchFX&) = default;

  uint32_t GridCells() const override { return 2; }
  void Advance(float t) override;
  // The line parameters and "amplitude", then the covered area.
  void Render(DrawTarget& target) override;

  float StretchAmount() const { return stretch_amount_; }  // "amplitude"

  // 0 constant -B, 1 constant A, 2 and above the wave kinds.
  MediaParamT<int32_t> motion_mode;
  UINTSclaleTo<float> outward{0, 0.01f};  // A
  UINTSclaleTo<float> inward{0, 0.01f};   // B

 private:
  float stretch_amount_ = 0;
};

}  // namespace zv
