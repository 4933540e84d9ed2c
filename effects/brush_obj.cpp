/*
 * Connects an effect description to the device: the description declares what it needs, the
 * resources are loaded, a grid is built over the covered area, and each Render passes all of it
 * back as a draw target. MakeBrushObj runs LoadEffect straight after construction. Each Render
 * compares the placement first, so a resized view refills the grid before anything is drawn.
 */
#include "effects/brush_obj.h"

#include "render/device_draw_target.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {
namespace {

// The picture as the current view holds it and as the screen viewport publishes it.
FxPlacement CurrentPlacement() {
  FxPlacement p;
  // Without a picture view the view sizes keep the defaults of FxPlacement; the published sizes
  // are read either way.
  if (const PictureView* view = Engine().pictureView) {
    p.view_width = view->math().pictureWidth;
    p.view_height = view->math().pictureHeight;
  }
  const ScreenViewport& viewport = ScreenViewport::Get();
  p.picture_width = float(viewport.pictureWidth());
  p.picture_height = float(viewport.pictureHeight());
  return p;
}

}  // namespace

// The base's unique_ptr owns the clone, and fx_ is a second, typed pointer to the same object that
// must not be deleted here.
KL_BrushObj::KL_BrushObj(KL_FX_Constructor* clone)
    : KL_ABObj(std::unique_ptr<KL_ABObj_Constructor>(clone)), fx_(clone) {}

void KL_BrushObj::LoadEffect() {
  fx_->PrepareRuntime();
  ResourceList declared;
  fx_->DeclareResources(declared);
  resources_.Load(declared, Engine().resourceManager);
  // The facts come after loading, because a description may look them up by the indices it got
  // while declaring.
  fx_->TakeResourceFacts(resources_.Facts());
  fx_->PlaceOnView(CurrentPlacement());
  // With zero cells no vertex buffer is created, and UpdateCoveredGeometry then returns at once.
  if (const uint32_t cells = fx_->GridCells()) {
    grid_.Create(cells);
    UpdateCoveredGeometry();
  }
}

void KL_BrushObj::PlaceOnCurrentView() {
  if (fx_->PlaceOnView(CurrentPlacement())) UpdateCoveredGeometry();
}

void KL_BrushObj::UpdateCoveredGeometry() {
  if (!grid_.vertexBuffer) return;
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = fx_->covered.corners[i].Get();
  float uv[4][2];
  if (fx_->GridTextureCorners(uv)) {
    grid_.Fill(corners, uv);
    return;
  }
  const ScreenViewport& viewport = ScreenViewport::Get();
  grid_.Fill(corners, float(viewport.pictureWidth()), float(viewport.pictureHeight()));
}

IDirect3DTexture9* KL_BrushObj::image(std::string_view parameter) const {
  const LoadedImage* loaded = resources_.Find(parameter);
  return loaded ? loaded->Current() : nullptr;
}

void KL_BrushObj::SetImage(std::string_view parameter, IDirect3DTexture9* texture) {
  if (LoadedImage* loaded = resources_.Find(parameter)) loaded->texture = texture;
}

void KL_BrushObj::Render(KL_ABRender& renderer) {
  if (!resources_.effect) return;
  PlaceOnCurrentView();
  DeviceDrawTarget target(renderer, resources_, {&grid_, nullptr});
  fx_->Render(target);
}

MRV_RenderObj* MakeBrushObj(std::unique_ptr<KL_FX_Constructor> clone) {
  auto* object = new KL_BrushObj(clone.release());
  object->LoadEffect();
  return object;
}

}  // namespace zv
