// FakeLake2D: the picture renderer that turns the lower part of its picture into a lake.
// Below the horizon it draws the band above it mirrored, from a square copy of the picture,
// rippled by a normal map through fixed-function bump environment mapping whose matrix the
// wave clock turns, then a water-coloured tint thickening downwards and a haze above the
// horizon. The normal map is the document's image under the light's GUID key, else one
// derived from the program's own wave image. The stored record and the layout are
// render/lights/core/lake_light.h.
#pragma once

#include <memory>
#include <vector>

#include "render/lights/core/lake_light.h"
#include "render/show/picture_renderer.h"
#include "render/solid_quad.h"

namespace zv {

class FakeLake2D final : public KL_2D_Light {
 public:
  using Record = KL_LakeLightRecord;
  explicit FakeLake2D(std::unique_ptr<Record> record);
  ~FakeLake2D() override;

  // Wrapping addressing for the part's own texture, clamped again afterwards.
  void DrawMeshPart(TexturedMeshPart& part, float value) override;
  void RestoreDeviceObjects() override;
  void SetRenderStates() override;
  void RenderPicture(bool keep) override;
  void FrameMove(float time) override;
  bool CollectCoveredRect(std::vector<CoveredRect>* list) const override;
  void ReloadPicture() override;

  bool hasNormalMap() const { return normalMap_ != nullptr; }
  bool normalMapIsTheDocuments() const { return normalMapFromDocument_; }
  const lake::BumpMatrix& bumpMatrix() const { return bump_; }
  uint32_t copySide() const { return copySide_; }

 private:
  Record& light() { return static_cast<Record&>(record()); }
  const Record& light() const { return static_cast<const Record&>(record()); }
  void DeriveNormalMap();
  void MakePictureCopy();
  void LayOutLake();
  void BumpStage(IDirect3DDevice9* device) const;

  ComPtr<IDirect3DVertexBuffer9> lake_;
  SolidQuad tint_, haze_;
  ComPtr<IDirect3DTexture9> normalMap_;
  ComPtr<IDirect3DTexture9> copy_;
  uint32_t copySide_ = 0;
  bool normalMapFromDocument_ = false;
  lake::BumpMatrix bump_;
};

}  // namespace zv
