// Two central effects drawn over the whole picture: the expand effect zooms the scene in or
// out about its centre, constantly or breathing with a wave; the radial wave sends rings
// out from (or in towards) its centre. Advance and Render compute what the drawing layer
// sets on effects 102 and 103 of the resource module.
#pragma once

#include "effects/core/fx_bases.h"

namespace zv {

inline constexpr int32_t kExpandFXEffectNumber = 102;
inline constexpr int32_t kRadialWaveFXEffectNumber = 103;

class KL_ExpandFX : public StoredLevel<KL_ExpandFX, KL_CentralBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_ExpandFX";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    return Fields(Stored("outward", &KL_ExpandFX::outward).Notified(), Stored("inward", &KL_ExpandFX::inward).Notified(),
                  Stored("motion_mode", &KL_ExpandFX::motion_mode))
        .ThenConvert(&KL_ExpandFX::ConvertOlder);
  }

  KL_ExpandFX();
  KL_ExpandFX(const KL_ExpandFX&) = default;

  void Advance(float t) override;
  // The common parameters, "Center" and "amplitude", then the whole picture.
  void Render(DrawTarget& target) override;

  // Positive: zoomed out by that much; negative: zoomed in.
  float Expansion() const { return expansion_; }
  // "amplitude": (expansion, 0) when it is positive, else (0, |expansion|).
  void Amplitude(float out[2]) const;

  UINTSclaleTo<float> outward{50, 0.005f};  // A
  UINTSclaleTo<float> inward{0, 0.005f};    // B
  // 0 constant A, 1 constant -B, 2 and above the wave kinds.
  MediaParamT<int32_t> motion_mode;

 private:
  // Version 1 numbered its modes from the waves: stored 0 is the triangle.
  void ConvertOlder(ReadContext& ctx, int32_t version);

  float expansion_ = 0;
};

class KL_RadialWaveFX : public StoredLevel<KL_RadialWaveFX, KL_CentralBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_RadialWaveFX";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_RadialWaveFX;
    return Fields(Stored("amplitude", &C::amplitude).Since(2).Notified(),
                  Stored("frequency", &C::frequency).Since(2).Notified(),
                  Stored("stretch", &C::stretch).Since(2).Notified(), Stored("inward", &C::inward).Since(2));
  }

  KL_RadialWaveFX();
  KL_RadialWaveFX(const KL_RadialWaveFX&) = default;

  // "bg_scale_factor", "center", "frequency", "amplitude" and "time", then the whole picture.
  void Render(DrawTarget& target) override;

  // "bg_scale_factor": (1, H x (75 / stretch) / W) for a picture of W x H.
  void BackgroundScale(float width, float height, float out[2]) const;
  // "center": the centre in fractions of the picture the screen viewport publishes.
  void Centre(float out[2]) const;
  // "time": the effect time, running the rings outward (-0.08) or inward (+0.08).
  float WaveTime() const { return Time() * (inward.Get() != 0 ? 0.08f : -0.08f); }

  UINTSclaleTo<float> amplitude{50, 0.00025f};        // wave height
  UINTSclaleTo<float> frequency{50, 0.0001f, 0.001f};  // ring spacing: "frequency" is 1 / it
  UINTSclaleTo<float> stretch{50, 1.0f, 25.0f};        // vertical correction
  MediaParamT<int32_t> inward;
};

}  // namespace zv
