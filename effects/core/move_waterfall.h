// Two direction-based effects: the move effect shifts the background along its direction by
// a constant or oscillating amount; the waterfall slides translucent copies of the
// background along its direction in staggered phases, optionally after a scrolling bump
// pass. Advance computes everything the drawing layer sets on the effect.
#pragma once

#include <vector>

#include "effects/core/fx_bases.h"

namespace zv {

inline constexpr int32_t kMoveFXEffectNumber = 91;

class KL_MoveFX : public StoredLevel<KL_MoveFX, KL_DirectionBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_MoveFX";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    return Fields(Stored("motion_mode", &KL_MoveFX::motion_mode),
                  Stored("back_amount", &KL_MoveFX::back_amount).Since(2).Notified())
        .ThenConvert(&KL_MoveFX::ConvertOlder);
  }

  KL_MoveFX();
  KL_MoveFX(const KL_MoveFX&) = default;

  void Advance(float t) override;
  // "Direction", then the whole picture.
  void Render(DrawTarget& target) override;

  // "Direction".
  const float* Offset() const { return offset_; }

  // 0 forward, 1 backward, 2 triangle, 3 sine, 4 noise.
  MediaParamT<int32_t> motion_mode;
  UINTSclaleTo<float> back_amount{0, 0.0002f};

 private:
  // Version 1 had one amplitude for both directions; versions 1 and 2 numbered the modes
  // before the constant ones existed.
  void ConvertOlder(ReadContext& ctx, int32_t version);

  float offset_[2] = {0, 0};
};

// One flowing copy of the background.
struct WaterfallLayer {
  float shift_x = 0, shift_y = 0;  // "shift"
  float translucency = 0;          // "transluency"
  friend bool operator==(const WaterfallLayer&, const WaterfallLayer&) = default;
};

class KL_WaterfallFX : public StoredLevel<KL_WaterfallFX, KL_DirectionBased> {
 public:
  static constexpr char16_t kTag[] = u"KL_WaterfallFX";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_WaterfallFX;
    return Fields(Stored("opacity", &C::opacity).Notified(), Stored("layer_count", &C::layer_count),
                  Stored("noise_amplitude", &C::noise_amplitude).Notified(), Stored("spare", &C::spare).Notified(),
                  Stored("threshold", &C::threshold).Notified(), Stored("noise_image", &C::noise_image),
                  Stored("base_color", &C::base_color), Stored("hidden", &C::hidden));
  }

  KL_WaterfallFX();
  KL_WaterfallFX(const KL_WaterfallFX&) = default;

  // Each layer is one more pass of the grid every frame: a stored count above this draws
  // this many (already 1/256 of a cycle apart, and more passes than a frame can afford).
  static constexpr uint32_t kMaxLayers = 256;

  // The device-free part of the set-up: one zeroed record per layer, at most kMaxLayers.
  void PrepareLayers();
  void PrepareRuntime() override { PrepareLayers(); }
  uint32_t GridCells() const override { return 2; }
  // "NoiseMap": the current frame of the noise image.
  void DeclareResources(ResourceList& list) override;
  void Advance(float t) override;
  // "Mask" and "Background"; unless hidden, the noise pass (when it has an amplitude) and
  // one colour-wave pass per layer, all on the grid.
  void Render(DrawTarget& target) override;

  const std::vector<WaterfallLayer>& Layers() const { return layers_; }
  const float* NoiseShift() const { return noise_shift_; }  // "noise_shift"
  bool HasNoisePass() const { return noise_amplitude.Get() > 0; }
  // "bump_scale": (W / H / s, 1 / s).
  void BumpScale(float width, float height, float out[2]) const { FullScale(width, height, out); }
  // "base_color": (R, G, B) / 255 of the COLORREF.
  void BaseColor(float out[3]) const;

  UINTSclaleTo<float> opacity{0, -0.01f, 1.0f};        // peak translucency of a layer
  MediaParamT<uint32_t> layer_count;
  UINTSclaleTo<float> noise_amplitude{0, 0.0001f};     // "noise_amplitude"
  UINTSclaleTo<float> spare{0, 1.0f};                  // stored and copied only
  UINTSclaleTo<float> threshold{0, -0.001f, 1.0f};     // "treshold"
  KL_ImageFileLink noise_image;                        // "NoiseMap"
  SmartCOLORREF base_color{0};                         // "base_color"
  MediaParamT<int32_t> hidden;                         // nonzero: textures set, nothing drawn

 private:
  std::vector<WaterfallLayer> layers_;
  float noise_shift_[2] = {0, 0};
};

}  // namespace zv
