// The cloud effect: a cloud image drifting along a direction over the covered area,
// thresholded, tinted between two colours and laid out with a slight perspective. Its
// compiled effect comes from the document; it draws on the grid over the covered area,
// whose texture coordinates run over the covered area itself, and samples the cloud image
// as its "Background".
#pragma once

#include "effects/core/fx_bases.h"

namespace zv {

// The perspective of the clouds, stored inside the cloud's own level.
struct DirectionParams {
  // "PX_Transform" (b - 1) / b, "PY_TransformH" c / b + 1, "PY_TransformZ" c and
  // "tex_shift" (1, flip ? -1 : 1, -texture offset, flip ? 1 : 0), with b the horizon and c
  // the height.
  void SetParams(DrawTarget& target) const;
  void TextureShift(float out[4]) const;

  UINTSclaleTo<float> horizon{0, 0.02f, 1.0f};  // b
  UINTSclaleTo<float> height{0, 0.25f};          // c
  UINTSclaleTo<float> texture_offset{0, 0.01f};
  MediaParamT<int32_t> flip;                     // mirrors the texture's second axis
  UINTSclaleTo<float> spare1{0, 0.1f, 1.0f};     // stored and copied only
  UINTSclaleTo<float> spare2{0, 0.01f};          // stored and copied only
};

class KL_CloudFX : public StoredLevel<KL_CloudFX, KL_DirectionBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_CloudFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_CloudFX;
    using D = DirectionParams;
    return Fields(Stored("first_color", &C::first_color), Stored("second_color", &C::second_color),
                  Stored("cloud_image", &C::cloud_image), Stored("second_image", &C::second_image),
                  Stored("threshold", &C::threshold).Notified(), Stored("density", &C::density).Notified(),
                  Stored("horizon", &C::direction_params, &D::horizon).Notified(),
                  Stored("height", &C::direction_params, &D::height).Notified(),
                  Stored("texture_offset", &C::direction_params, &D::texture_offset).Notified(),
                  Stored("flip", &C::direction_params, &D::flip),
                  Stored("spare1", &C::direction_params, &D::spare1).Notified(),
                  Stored("spare2", &C::direction_params, &D::spare2).Notified());
  }

  KL_CloudFX();
  KL_CloudFX(const KL_CloudFX&) = default;

  uint32_t GridCells() const override { return 2; }
  // The grid spans the cloud image once: (0, 0) at the left-top corner, (1, 1) at the
  // right-bottom one.
  bool GridTextureCorners(float uv[4][2]) const override;
  // The effect and "Mask", and the cloud image, which the effect samples as its
  // "Background" (the scene is not read).
  void DeclareResources(ResourceList& list) override;
  // "Mask", the cloud image as "Background", "Scale", "Threshold", "Density", "ColorK1",
  // "ColorK2", "Velocity", "mask_tex_shift" and the perspective, then the covered area.
  void Render(DrawTarget& target) override;

  // "mask_tex_shift": the covered rectangle's width, left, height and top in fractions of
  // the published picture, to find the mask's texel from a grid coordinate.
  const float* MaskTextureShift() const { return mask_tex_shift_; }
  // "Velocity": the drift so far, (-dx T, -dy T).
  void Velocity(float out[2]) const;

  SmartCOLORREF first_color{0};   // "ColorK1"
  SmartCOLORREF second_color{0};  // "ColorK2"
  KL_ImageFileLink cloud_image;
  KL_ImageFileLink second_image;  // stored and copied only
  UINTSclaleTo<float> threshold{0, 0.02f, 1.0f};  // "Threshold"
  UINTSclaleTo<float> density{0, 0.02f};          // "Density"
  DirectionParams direction_params;

 protected:
  // The mask's placement follows the covered area in the published picture.
  void OnPlaced() override;

 private:
  float mask_tex_shift_[4] = {0, 0, 0, 0};
};

}  // namespace zv
