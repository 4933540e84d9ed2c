// KL_BrushObj: the run-time object of a shader effect. It owns the clone of the effect's
// description and the device objects the description's values are set on: what the
// description declared (its compiled effect, its mask and the images it samples) and the
// grid over the covered area. The picture renderer drives it: FrameMove advances the
// clone's clock, Render hands the clone a drawing target bound to this object's effect,
// images and grid and to the renderer's geometry.
//
// All device objects are in the managed pool or owned by the resource manager (which
// releases and restores its effects around a device reset), so nothing here needs restoring.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <memory>
#include <string_view>

#include "effects/core/fx_constructor.h"
#include "render/ab_render.h"
#include "render/covered_grid.h"
#include "render/loaded_resources.h"
#include "render/render_obj.h"

namespace zv {

class KL_BrushObj : public KL_ABObj {
 public:
  // Takes ownership of the clone.
  explicit KL_BrushObj(KL_FX_Constructor* clone);

  // The device half of the set-up, run once: what the clone declares, from the current
  // resource manager, and the grid.
  void LoadEffect();
  // Refills the grid from the covered area (and the class's texture corners, or else the
  // picture fractions of the picture size of the current view).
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
  ID3DXEffect* effect() const { return resources_.effect.Get(); }
  // The current texture of the image declared for a parameter ("Mask", "NoiseMap", ...).
  IDirect3DTexture9* image(std::string_view parameter) const;
  const CoveredGrid& grid() const { return grid_; }
  const LoadedResources& resources() const { return resources_; }

  // For objects built without a resource manager (tests, previews).
  void SetEffect(ID3DXEffect* effect) { resources_.effect = effect; }
  // Hands a texture to the image declared for the parameter (nothing when none is).
  void SetImage(std::string_view parameter, IDirect3DTexture9* texture);

 private:
  KL_FX_Constructor* fx_;  // the clone, owned by the base
  LoadedResources resources_;
  CoveredGrid grid_;
};

// The family's maker (effect_runtime.h installs it): a KL_BrushObj around the clone, its
// effect loaded.
MRV_RenderObj* MakeBrushObj(std::unique_ptr<KL_FX_Constructor> clone);

}  // namespace zv
