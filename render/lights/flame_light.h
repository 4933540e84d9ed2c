// KL_FlameLight: the picture renderer that burns a fire over the lower part of its slide's
// picture and shows the whole scene through hot air. The fire is the light's own fire
// effect, drawn after the picture on a quad of its own with the technique "AsEffect"; the
// scene is drawn off-screen and, at the end of the frame, shown through a bump map that
// the distortion clock scrolls (technique "BumpmapDistortLow2"). Without the distortion
// effect the light shows the picture and the fire directly. The stored record and the
// quads' layout are render/lights/core/flame_light.h.
#pragma once

#include <memory>
#include <vector>

#include "render/lights/core/flame_light.h"
#include "render/loaded_resources.h"
#include "render/mesh_parts.h"
#include "render/show/picture_renderer.h"

namespace zv {

// A four-vertex strip in picture pixels (position and one texture pair).
class FlameQuad : public KL_SimpleMesh<PictureVertex> {
 public:
  bool Create(const flame::QuadCorner (&corners)[4]);
  // New corners; a buffer that cannot be locked keeps the ones it had.
  void Fill(const flame::QuadCorner (&corners)[4]);
};

class KL_FlameLight final : public KL_2D_Light {
 public:
  using Record = KL_FlameLightRecord;
  explicit KL_FlameLight(std::unique_ptr<Record> record);
  ~KL_FlameLight() override;

  void RestoreDeviceObjects() override;
  void SetRenderStates() override;
  // The distortion pass over the scene drawn so far, then the borders.
  void FinishFrame(bool keep) override;
  // The picture, then the fire over it.
  void RenderPicture(bool keep) override;
  void FrameMove(float time) override;
  bool CollectCoveredRect(std::vector<CoveredRect>* list) const override;
  bool NeedsOffscreenPass() const override { return light().distortion_on.Get() == 1; }
  // With the shimmer the whole frame goes through the light's last pass, which reads the
  // scene at the screen's size: a pair at a multiple of it would cost more filling on every
  // frame and look no sharper.
  uint32_t OffscreenMultiple() const override {
    return NeedsOffscreenPass() ? 1 : KL_2D_Light::OffscreenMultiple();
  }
  void ReloadPicture() override;

  const Record& light() const { return static_cast<const Record&>(record()); }
  const FlameQuad& fireQuad() const { return fireQuad_; }
  const FlameQuad& distortionQuad() const { return distortionQuad_; }
  ID3DXEffect* fireEffect() const { return fire_.effect.Get(); }
  ID3DXEffect* distortionEffect() const { return distortion_.Get(); }
  float aspect() const { return aspect_; }

 private:
  Record& stored() { return static_cast<Record&>(record()); }
  bool CreateDistortion();
  void LoadFire();
  void DrawFire();
  void DrawDistortion();

  FlameQuad fireQuad_;
  FlameQuad distortionQuad_;
  LoadedResources fire_;  // the fire's effect and images
  ComPtr<ID3DXEffect> distortion_;
  ComPtr<IDirect3DTexture9> bump_;
  float aspect_ = 1.0f;
};

}  // namespace zv
