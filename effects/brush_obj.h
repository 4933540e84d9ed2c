// KL_BrushObj: the run-time object of a shader effect. It owns the clone of the effect's
// description and the device objects the description's values are set on: the compiled
// effect, the mask, the image the effect samples and the grid over the covered area. The
// picture renderer drives it: FrameMove advances the clone's clock, Render hands the clone a
// drawing target bound to this object's effect and textures and to the renderer's geometry.
//
// All device objects are in the managed pool or owned by the resource manager (which
// releases and restores its effects around a device reset), so nothing here needs restoring.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <memory>

#include "effects/core/fx_constructor.h"
#include "render/mesh_parts.h"
#include "render/render_obj.h"
#include "render/show/picture_renderer.h"

namespace zv {

// (cells + 1)^2 vertices over the covered area, two triangles per cell.
class FxGrid : public KL_IndexedMesh<PictureVertex> {
 public:
  bool Create(uint32_t cells);
  // Corners in the covered area's order (left-top, left-bottom, right-top, right-bottom),
  // in picture pixels; texture coordinates are the picture fractions of the positions.
  bool Fill(const Vec3 corners[4], float pictureWidth, float pictureHeight);
  uint32_t cells() const { return cells_; }

 private:
  uint32_t cells_ = 0;
};

class KL_BrushObj : public KL_ABObj {
 public:
  // Takes ownership of the clone.
  explicit KL_BrushObj(KL_FX_Constructor* clone);

  // The device half of the set-up, run once: the effect from the current resource manager,
  // the mask kept there under the clone's mask key, the sampled image and the grid.
  void LoadEffect();
  // Refills the grid from the covered area and the picture size of the current view.
  void UpdateCoveredGeometry();
  // Places the clone again when the sizes of the current view changed since it was last
  // placed (a restore, another view mode, another picture), and then refills the grid.
  void PlaceOnCurrentView();

  // Sets the clone's values on its effect and draws. Without an effect nothing is set or
  // drawn: a link the resource manager could not resolve leaves the object inert.
  void Render(KL_ABRender& renderer) override;
  bool NeedsBackground() const override { return active() && fx_->UsesBackground(); }
  void FrameMove(float time) override { fx_->Advance(time); }
  void Notify(int32_t, int32_t) override {}  // effects take no notifications
  void Refresh() override {}
  int GetKind() const override { return 4; }
  bool HitTest(float, float) const override { return false; }
  void UpdateGeometry(int32_t, float) override {}

  KL_FX_Constructor* effectObject() const { return fx_; }
  ID3DXEffect* effect() const { return effect_.Get(); }
  IDirect3DTexture9* mask() const { return mask_.Get(); }
  IDirect3DTexture9* sampledImage() const { return sampled_.Get(); }
  const FxGrid& grid() const { return grid_; }

  // For objects built without a resource manager (tests, previews).
  void SetEffect(ID3DXEffect* effect) { effect_ = effect; }
  void SetMask(IDirect3DTexture9* mask) { mask_ = mask; }
  void SetSampledImage(IDirect3DTexture9* texture) { sampled_ = texture; }

 private:
  KL_FX_Constructor* fx_;  // the clone, owned by the base
  ComPtr<ID3DXEffect> effect_;
  ComPtr<IDirect3DTexture9> mask_;
  ComPtr<IDirect3DTexture9> sampled_;
  FxGrid grid_;
};

// The factory CreateRuntimeObject uses: a KL_BrushObj around the clone, its effect loaded.
MRV_RenderObj* MakeBrushObj(KL_FX_Constructor* clone);
// Installs MakeBrushObj as the effects' run-time factory (program start-up and tests).
void InstallBrushObjFactory();

}  // namespace zv
