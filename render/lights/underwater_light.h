// FakeUndervater: the picture renderer that shows its whole slide as if under water. Every
// frame the picture and the slide's objects are drawn off-screen; at the end of the frame
// the light's own underwater effect draws that scene over the picture quad through its
// moving distortion. An effect without a mask of its own shows everywhere. The stored record is render/lights/core/underwater_light.h.
#pragma once

#include <memory>
#include <vector>

#include "render/lights/core/underwater_light.h"
#include "render/loaded_resources.h"
#include "render/show/picture_renderer.h"

namespace zv {

class FakeUndervater final : public KL_2D_Light {
 public:
  using Record = FakeUndervaterRecord;
  explicit FakeUndervater(std::unique_ptr<Record> record);
  ~FakeUndervater() override;

  void RestoreDeviceObjects() override;
  // The scene drawn so far through the water, then the borders.
  void FinishFrame(bool keep) override;
  void FrameMove(float time) override;
  bool CollectCoveredRect(std::vector<CoveredRect>* list) const override;
  bool NeedsOffscreenPass() const override { return true; }
  // The whole frame goes through the water's pass, which reads the scene at the screen's
  // size: a pair at a multiple of it would cost more filling on every frame and look no
  // sharper.
  uint32_t OffscreenMultiple() const override { return 1; }

  const Record& light() const { return static_cast<const Record&>(record()); }
  ID3DXEffect* waterEffect() const { return water_.effect.Get(); }

 private:
  Record& stored() { return static_cast<Record&>(record()); }

  LoadedResources water_;             // the effect's compiled effect and mask
  ComPtr<IDirect3DTexture9> clear_;  // an opaque mask, for an effect without one of its own
};

}  // namespace zv
