// The intermediate effect levels: along a direction, around a centre, relative to a line.
// None is registered: they are only levels of their subclasses' records.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

// (cos angle, -sin angle, 0, 0): 0 degrees points right, 90 up (picture y grows downwards).
Vec4 DirectionOfAngle(uint32_t degrees);

class KL_DirectionBased : public StoredLevel<KL_DirectionBased, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_DirectionBased";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("amount", &KL_DirectionBased::amount).Notified(), Stored("angle", &KL_DirectionBased::angle));
  }

  KL_DirectionBased();
  KL_DirectionBased(const KL_DirectionBased& other);

  const Vec4& Direction() const { return direction_; }
  void UpdateDirection() { direction_ = DirectionOfAngle(angle.Get()); }

  UINTSclaleTo<float> amount;  // each subclass sets its scale and default
  MediaParamT<uint32_t> angle;

 private:
  Vec4 direction_{1, 0, 0, 0};
  SmartCalbackCtrl<KL_DirectionBased> angle_callback_{&KL_DirectionBased::UpdateDirection, this};
};

class KL_CentralBased : public StoredLevel<KL_CentralBased, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_CentralBased";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("centre", &KL_CentralBased::centre)); }

  KL_CentralBased();
  KL_CentralBased(const KL_CentralBased&) = default;

  // The set-up step before the effect is first drawn: a description never placed takes the
  // centre of the picture of the given size (of the current view without one); a stored
  // centre stays.
  void PlaceCentre();
  void PlaceCentre(float pictureWidth, float pictureHeight);
  // (cx / W, cy / H) with W, H the picture's size as the view it is placed against holds
  // it; (0, 0) before it is placed.
  void CentreInView(float out[2]) const;

  MediaParamT<Vec3> centre;  // picture pixels

 protected:
  void OnPlaced() override;
};

// The values a line-based effect hands its shader.
struct LineParams {
  float center[2];  // "Center"
  float ln[3];      // "Ln"
  float lt[3];      // "Lt"
  float t[2];       // "t"
  float n[2];       // "n"
};

// Its level stores the centre itself and goes on with the KL_FX_Constructor level: no
// KL_CentralBased level stands between them.
class KL_LineBased : public StoredLevel<KL_LineBased, KL_CentralBased, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_LineBased";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("line_angle", &KL_LineBased::line_angle), Stored("centre", &KL_LineBased::centre));
  }

  KL_LineBased() = default;
  KL_LineBased(const KL_LineBased&) = default;

  // Ln and Lt for a picture of width w and height h (texture space, (A, B) of unit length).
  void UpdateLines(float width, float height);
  LineParams Params(float width, float height) const;
  const float* Ln() const { return ln_; }
  const float* Lt() const { return lt_; }
  // The common parameters, then "Center", "Ln", "Lt", "t" and "n" for the view the
  // description was placed against.
  void SetLineParams(DrawTarget& target) const;

  MediaDirection line_angle;

 protected:
  // The centre as the central base places it, then the lines through it.
  void OnPlaced() override;

 private:
  float ln_[3] = {0, 0, 0};
  float lt_[3] = {0, 0, 0};
};

}  // namespace zv
