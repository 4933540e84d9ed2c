// KL_WaterRingLight: the picture renderer that shows its slide through a water surface on
// which drops fall and spread as rings. The ripple field is stepped on the processor each
// frame and drawn as a lit grid whose texture coordinates the refraction bends, with the
// picture (or, in whole-scene mode, the scene drawn off-screen) as its texture; the light's
// highlight glints on the rings. The stored record and the field are
// render/lights/core/water_ring_light.h.
#pragma once

#include <memory>
#include <vector>

#include "render/lights/core/water_ring_light.h"
#include "render/show/picture_renderer.h"

namespace zv {

class KL_WaterRingLight final : public KL_2D_Light {
 public:
  using Record = KL_WaterRingLightRecord;
  explicit KL_WaterRingLight(std::unique_ptr<Record> record);
  ~KL_WaterRingLight() override;

  // Objects drawn over the water are not lit by its light.
  void DrawQuadRange(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect, uint32_t first,
                     uint32_t count) override;
  void DrawMeshInstances(const MeshInstance& instance) override;
  void DrawSpriteArray(const SpriteArraySource& array) override;
  void DrawFrameTree(const MeshInstance& mesh) override;
  void RestoreDeviceObjects() override;
  void SetRenderStates() override;
  void InvalidateDeviceObjects() override;
  void FinishFrame(bool keep) override;
  void RenderPicture(bool keep) override;
  void FrameMove(float time) override;
  void FitPicture(const ScreenQuad& rect) override;
  void DrawColorBatch(const ColorQuad* part) override;
  void DrawBlendBatch(const TexturedQuad* part) override;
  bool CollectCoveredRect(std::vector<CoveredRect>* list) const override;
  bool NeedsOffscreenPass() const override { return light().WholeScene(); }
  // Over the whole scene the frame goes through the surface, which reads the scene at the
  // screen's size: a pair at a multiple of it would cost more filling on every frame and
  // look no sharper.
  uint32_t OffscreenMultiple() const override {
    return NeedsOffscreenPass() ? 1 : KL_2D_Light::OffscreenMultiple();
  }

  const water_rings::RippleField& field() const { return field_; }
  bool hasBuffers() const { return vertices_ && indices_; }

 private:
  const Record& light() const { return static_cast<const Record&>(record()); }
  // The field from the record and the picture's shape, its buffers and a first drop.
  void InitField();
  bool CreateBuffers();
  void DrawSurface(IDirect3DTexture9* texture);
  void Lighting(bool on) const;

  water_rings::RippleField field_;
  water_rings::DropTimer drops_;
  ComPtr<IDirect3DIndexBuffer9> indices_;
  ComPtr<IDirect3DVertexBuffer9> vertices_;
  uint32_t bufferVertices_ = 0;
  D3DMATERIAL9 material_{};
};

}  // namespace zv
