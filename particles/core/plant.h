// KL_SingleRectGN: a static generator that draws one textured quadrilateral given by four
// corners, mirrored by the textured level's two switches. KL_Plant: that quadrilateral (a
// plant, grass) drawn through an effect that bends it over time.
#pragma once

#include "particles/core/static_generator.h"

namespace zv {

class KL_SingleRectGN : public StoredLevel<KL_SingleRectGN, KL_StaticGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_SingleRectGN";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    return Fields(Stored("rectangle", &KL_SingleRectGN::rectangle),
                  Ignored<stored_detail::FloatForm>("old_value1").Only(1, 1),
                  Ignored<stored_detail::FloatForm>("old_value2").Only(1, 1));
  }

  KL_SingleRectGN() = default;
  KL_SingleRectGN(const KL_SingleRectGN&) = default;

  // One layer holding the one quad.
  void PrepareRuntime(QuadLayers* layers) override;
  // The rectangle's quad, mirrored as the switches say, in colour 1 with its own alpha.
  void FillRectQuad(QuadLayers* layers) const;

  bool VerticalFlip() const { return int2.Get() != 0; }
  bool HorizontalFlip() const { return int3.Get() != 0; }

  MediaQuad rectangle;
};

class KL_Plant : public StoredLevel<KL_Plant, KL_SingleRectGN> {
 public:
  static constexpr char16_t kTag[] = u"KL_Plant";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_Plant;
    return Fields(Stored("speed", &C::speed), Stored("frequency", &C::frequency).Notified(),
                  Stored("width_magnitude", &C::width_magnitude).Notified(),
                  Stored("bend_magnitude", &C::bend_magnitude).Notified());
  }

  KL_Plant();
  KL_Plant(const KL_Plant&) = default;

  // Its effect and picture: it draws straight onto the scene, without an off-screen target.
  void DeclareResources(ResourceList& list) override { DeclareEffectAndImages(list); }
  // The plant's clock only.
  void Update(float t, QuadLayers* layers) override;
  // The quad straight onto the scene through the bending effect; nothing without an image
  // or an effect.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  MediaSpeedParam speed;                          // its clock is "Time"
  UINTSclaleTo<float> frequency{0, 0.1f};         // "Frequency"
  UINTSclaleTo<float> width_magnitude{0, 0.002f}; // "WMagnitude"
  UINTSclaleTo<float> bend_magnitude{0, 0.002f};  // "BMagnitude"
};

// Exchanges u of A and C and of B and D (a left-right mirror) or v of A and D and of B
// and C (top-bottom).
void MirrorU(Quad& quad);
void MirrorV(Quad& quad);

}  // namespace zv
