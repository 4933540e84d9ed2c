// The intermediate effect levels: along a direction, around a centre, relative to a line.
// None is registered: they are only levels of their subclasses' records.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

// (cos angle, -sin angle, 0, 0): 0 degrees points right, 90 up (picture y grows downwards).
Vec4 DirectionOfAngle(uint32_t degrees);

class KL_DirectionBased : public KL_FX_Constructor {
 public:
  static constexpr char16_t kTag[] = u"KL_DirectionBased";
  static constexpr int32_t kVersion = 1;

  KL_DirectionBased();
  KL_DirectionBased(const KL_DirectionBased& other);

  const Vec4& Direction() const { return direction_; }
  void UpdateDirection() { direction_ = DirectionOfAngle(angle.Get()); }

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  UINTSclaleTo<float> amount;  // each subclass sets its scale and default
  MediaParamT<uint32_t> angle;

 private:
  Vec4 direction_{1, 0, 0, 0};
  SmartCalbackCtrl<KL_DirectionBased> angle_callback_{&KL_DirectionBased::UpdateDirection, this};
};

class KL_CentralBased : public KL_FX_Constructor {
 public:
  static constexpr char16_t kTag[] = u"KL_CentralBased";
  static constexpr int32_t kVersion = 1;

  KL_CentralBased();
  KL_CentralBased(const KL_CentralBased&) = default;

  // The set-up step before the effect is first drawn: a description never placed takes the
  // picture centre; a stored centre stays.
  void PlaceCentre();

  // Own fields only (the line level stores the centre itself).
  void ReadCentre(ReadContext& ctx);
  void WriteCentre(WriteContext& ctx) const;
  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  MediaParamT<Vec3> centre;  // picture pixels
};

// The values a line-based effect hands its shader.
struct LineParams {
  float center[2];  // "Center"
  float ln[3];      // "Ln"
  float lt[3];      // "Lt"
  float t[2];       // "t"
  float n[2];       // "n"
};

class KL_LineBased : public KL_CentralBased {
 public:
  static constexpr char16_t kTag[] = u"KL_LineBased";
  static constexpr int32_t kVersion = 1;

  KL_LineBased() = default;
  KL_LineBased(const KL_LineBased&) = default;

  // Ln and Lt for a picture of width w and height h (texture space, (A, B) of unit length).
  void UpdateLines(float width, float height);
  LineParams Params(float width, float height) const;
  const float* Ln() const { return ln_; }
  const float* Lt() const { return lt_; }

  // The line angle and the centre, then the KL_FX_Constructor level.
  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  MediaDirection line_angle;

 private:
  float ln_[3] = {0, 0, 0};
  float lt_[3] = {0, 0, 0};
};

}  // namespace zv
