// KL_Smoke: an origin generator whose elements are puffs: each leaves the position in a
// direction of the sector, drifts sideways, grows, fades in quickly and out slowly, and
// turns; the puffs are turned quads of one picture drawn straight onto the scene.
#pragma once

#include "particles/core/origin_generator.h"

namespace zv {

class KL_Smoke : public StoredLevel<KL_Smoke, KL_ParticleOriginGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_Smoke";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("drift", &KL_Smoke::drift).Notified()); }

  KL_Smoke() = default;
  KL_Smoke(const KL_Smoke&) = default;

  // A puff: growing from 0.5 to 1.5 over its life, fading in over its first fifth and
  // out by one unit a second after, turning at up to 50 degrees a second either way.
  void CreateElement(OriginElement& puff) override;
  // Its effect and picture: the puffs go straight onto the scene, without an off-screen target.
  void DeclareResources(ResourceList& list) override { DeclareEffectAndImages(list); }
  // One layer, then four seconds of puffs, so the first frame shows a column of smoke.
  void PrepareRuntime(QuadLayers* layers) override;
  void Update(float t, QuadLayers* layers) override;
  // The puffs with the first image onto the scene; nothing without an image.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  void FillPuffQuads(QuadLayers* layers) const;

  UINTSclaleTo<float> drift{0, 2.0f, -100.0f};  // horizontal acceleration, px/s^2
};

}  // namespace zv
