// The typed and composite parameters built on MediaParamT, with their derived values.
#pragma once

#include <cstdint>

#include "document/media_param.h"
#include "document/values.h"

namespace zv {

// An unsigned stored value with a derived result = value × scale + offset, kept current by
// an internal control. R = float, or uint8_t (the sum truncated toward zero, low byte kept).
template <class R>
class UINTSclaleTo : public MediaParamT<uint32_t> {
 public:
  explicit UINTSclaleTo(uint32_t value = 0, float scale = 1.0f, float offset = 0.0f)
      : MediaParamT<uint32_t>(value), scale_(scale), offset_(offset), control_(this) {
    control_.Attach(*this);
  }
  UINTSclaleTo(const UINTSclaleTo& other)
      : MediaParamT<uint32_t>(other), scale_(other.scale_), offset_(other.offset_), control_(this) {
    control_.Attach(*this);
  }
  UINTSclaleTo& operator=(const UINTSclaleTo& other) {
    value_ = other.value_;
    scale_ = other.scale_;
    offset_ = other.offset_;
    Recompute();
    return *this;
  }

  R Result() const { return result_; }
  float Scale() const { return scale_; }
  float Offset() const { return offset_; }
  void SetScale(float scale, float offset) {
    scale_ = scale;
    offset_ = offset;
    Recompute();
  }
  // Stores a value without telling the controls (the derived result goes stale until the
  // next notification, as readers expect).
  void Recompute() {
    const float sum = static_cast<float>(value_) * scale_ + offset_;
    if constexpr (sizeof(R) == 1)
      result_ = static_cast<R>(static_cast<uint32_t>(TruncateToInt32(sum)) & 0xFFu);
    else
      result_ = static_cast<R>(sum);
  }

 private:
  class ScaleControl final : public MediaControl {
   public:
    explicit ScaleControl(UINTSclaleTo* owner) : owner_(owner) {}
    void OnParamChanged(MediaControl*) override { owner_->Recompute(); }

   private:
    UINTSclaleTo* owner_;
  };

  R result_{};
  float scale_;
  float offset_;
  ScaleControl control_;
};

// A duration in hundredths of a second with its view in seconds.
class TimeParam : public UINTSclaleTo<float> {
 public:
  explicit TimeParam(uint32_t hundredths = 0) : UINTSclaleTo<float>(hundredths, 0.01f, 0.0f) {}
  float Seconds() const { return Result(); }
};

template <class T>
class MediaFloat : public UINTSclaleTo<float> {
 public:
  using UINTSclaleTo<float>::UINTSclaleTo;
};

// A speed factor (value × scale + offset) with the clock its owner advances.
class MediaSpeedParam : public UINTSclaleTo<float> {
 public:
  MediaSpeedParam() : UINTSclaleTo<float>(1, 1.0f, 0.0f) {}
  float Factor() const { return Result(); }

  // The clock rule of every animated object: time never runs backwards, one step is at
  // most 0.2 s, scaled by the factor. Returns the step.
  float Advance(float now);
  void ResetClock() { step = time = last = 0; }

  float step = 0;
  float time = 0;
  float last = 0;
};

class MRV_JitterMediaPrm : public UINTSclaleTo<float> {
 public:
  MRV_JitterMediaPrm() : UINTSclaleTo<float>(0, -0.01f, 1.0f) {}
};

// A rate per second (value × scale + offset) with the time of the last event.
class PerSecondCounter : public UINTSclaleTo<float> {
 public:
  explicit PerSecondCounter(uint32_t value = 0, float scale = 1.0f) : UINTSclaleTo<float>(value, scale, 0.0f) {}
  float Rate() const { return Result(); }
  // Whole events due at time t since the last one. `last` moves on by the time those events
  // take, so the fraction left carries to the next call and a rate above the frame rate is
  // honoured instead of being rounded down to whole frames. A time that runs back gives a
  // count below 1 (negative for a whole event) and `last` follows it. A gap worth more than
  // kMaxEventsPerCall gives that many and drops the rest: no burst pays a long gap back.
  int32_t Due(float t);

  // More than any layer of quads draws at once.
  static constexpr int32_t kMaxEventsPerCall = 16384;
  float last = 0;
};

// The same rate with random variation: 0 to twice the whole events due, evenly (the
// fraction carries as in Due).
class PerSecondCounterRnd : public PerSecondCounter {
 public:
  using PerSecondCounter::PerSecondCounter;
  int32_t DueRandom(float t);
};

class SmartCOLORREF : public MediaParamT<uint32_t> {
 public:
  explicit SmartCOLORREF(uint32_t color = 0xFFFFFF) : MediaParamT<uint32_t>(color) {}
};

// A colour and a transparency percentage; alpha = 255 − 2.55 × transparency, truncated.
class ColorAlphaParam : public MediaParam {
 public:
  ColorAlphaParam() : transparency(0, -2.55f, 255.0f) {}
  uint8_t Alpha() const { return transparency.Result(); }

  SmartCOLORREF color;
  UINTSclaleTo<uint8_t> transparency;
};

// A random duration between two stored hundredths of a second.
class ParamPair : public MediaParam {
 public:
  ParamPair(uint32_t minimum = 0, uint32_t maximum = 0) : min(minimum), max(maximum) {}
  // Seconds: min + rand() mod (max − min + 1) hundredths when min < max, else min.
  float Random() const;

  MediaParamT<uint32_t> min;
  MediaParamT<uint32_t> max;
};

class MediaQuad : public MediaParam {
 public:
  // Corners 0..3: (−w/2, −h/2), (−w/2, +h/2), (+w/2, −h/2), (+w/2, +h/2) around the centre;
  // assigned without notification.
  void SetCentered(float width, float height, Vec3 centre);

  MediaParamTB<Vec3> corners[4];
};

class MediaRectangle : public MediaParam {
 public:
  // Whether the screen point falls inside the edges, in picture coordinates.
  bool HitTest(float x, float y) const;

  MediaParamT<int32_t> left, right, top, bottom;
  MediaParamTB<int32_t> extra1, extra2;  // meaning given by each owner
};

// An angle in degrees with its rotated unit axes X′ = (cos θ, sin θ), Y′ = (−sin θ, cos θ).
class MediaDirection : public MediaParamT<uint32_t> {
 public:
  explicit MediaDirection(uint32_t degrees = 0);
  MediaDirection(const MediaDirection& other);
  MediaDirection& operator=(const MediaDirection& other);

  const Vec4& AxisX() const { return axis_x_; }
  const Vec4& AxisY() const { return axis_y_; }
  void UpdateAxes();

 private:
  Vec4 axis_x_, axis_y_;
  SmartCalbackCtrl<MediaDirection> callback_{&MediaDirection::UpdateAxes, this};
};

class MediaSector : public MediaDirection {
 public:
  explicit MediaSector(uint32_t degrees = 0, uint32_t spreadDegrees = 0) : MediaDirection(degrees), spread(spreadDegrees) {}
  // A unit direction within ±spread of the angle (measured the other way round).
  Vec3 RandomVector() const;

  MediaParamT<uint32_t> spread;
};

// Hue (degrees), saturation and brightness (percent) with the colour they give.
class SmartColorHSB : public MediaControl {
 public:
  SmartColorHSB();
  SmartColorHSB(const SmartColorHSB& other);
  ~SmartColorHSB() override;

  void SetHSB(uint32_t h, uint32_t s, uint32_t b);
  void Recompute();
  void OnParamChanged(MediaControl*) override { Recompute(); }
  void Detach() override {}

  MediaParamT<uint32_t> hue, saturation, brightness;
  float red = 0, green = 0, blue = 0, alpha = 1.0f;
};

class FontMediaParam : public MediaParamT<FontData> {};

}  // namespace zv
