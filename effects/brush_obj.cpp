#include "effects/brush_obj.h"

#include "render/core/geometry_indices.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/solid_quad.h"
#include "resources/doc_res_manager.h"
#include "effects/d3dx_fx_target.h"

namespace zv {
namespace {

// The clone's drawing steps bound to the renderer's geometry and this object's grid.
class BrushDrawTarget final : public D3DXFxTarget {
 public:
  BrushDrawTarget(ID3DXEffect* effect, KL_ABRender& renderer, const FxGrid& grid)
      : D3DXFxTarget(effect, float(renderer.GetPictureWidth()), float(renderer.GetPictureHeight())),
        renderer_(renderer), grid_(grid) {}

  void DrawPictureQuad() override { renderer_.DrawPrimitives(renderer_.GetPictureQuad(), effect()); }
  // A class that draws no grid has none: nothing is drawn rather than a stale buffer.
  void DrawGrid() override {
    if (grid_.vertexBuffer && grid_.indexBuffer) renderer_.DrawIndexed(grid_, effect());
  }

 private:
  KL_ABRender& renderer_;
  const FxGrid& grid_;
};

GuidKey KeyOf(const MaskKey& key) { return GuidKey{key.guid.Bytes(), key.name, key.flag}; }

// The picture as the current view holds it and as the screen viewport publishes it.
FxPlacement CurrentPlacement() {
  FxPlacement p;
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

bool FxGrid::Create(uint32_t cells) {
  cells_ = 0;
  indexBuffer.Reset();
  indexedPrimitiveCount = 0;
  if (cells == 0 || !CreateVertexBuffer((cells + 1) * (cells + 1))) return false;
  GridIndexBuffer indices = CreateGridIndexBuffer(cells + 1, cells + 1);
  if (!indices.buffer) {
    vertexBuffer.Reset();
    vertexCount = 0;
    return false;
  }
  indexBuffer = indices.buffer;
  indexedPrimitiveCount = indices.triangleCount;
  primitiveCount = indices.triangleCount;
  cells_ = cells;
  return true;
}

bool FxGrid::Fill(const Vec3 corners[4], float pictureWidth, float pictureHeight) {
  if (!vertexBuffer || cells_ == 0) return false;
  const float w = pictureWidth > 0 ? pictureWidth : 1.0f;
  const float h = pictureHeight > 0 ? pictureHeight : 1.0f;
  GridVertex c[4];
  for (int i = 0; i < 4; ++i) c[i] = {corners[i].x, corners[i].y, corners[i].z, corners[i].x / w, corners[i].y / h};
  void* data = nullptr;
  if (FAILED(vertexBuffer->Lock(0, 0, &data, 0)) || !data) return false;
  // The grid's rows run from the top edge (left-top to right-top) to the bottom edge.
  static_assert(sizeof(GridVertex) == sizeof(PictureVertex));
  FillGridFromCorners(static_cast<GridVertex*>(data), cells_, cells_, c[0], c[2], c[1], c[3]);
  vertexBuffer->Unlock();
  return true;
}

KL_BrushObj::KL_BrushObj(KL_FX_Constructor* clone)
    : KL_ABObj(std::unique_ptr<KL_ABObj_Constructor>(clone)), fx_(clone) {}

void KL_BrushObj::LoadEffect() {
  fx_->PrepareRuntime();
  effect_.Reset();
  mask_.Reset();
  sampled_.Reset();
  if (KL_DocResManager* manager = Engine().resourceManager) {
    effect_ = manager->GetEffect(fx_->effect_link);
    // A document that stores no mask for the key leaves the mask null: the effect shows
    // wherever it draws.
    mask_ = manager->GuidTexture(KeyOf(fx_->mask_key));
    if (const KL_FileLink3* image = fx_->SampledImage(); image && !(image->GetPath().empty() && image->Stamp() == 0))
      sampled_ = manager->GetTextureSet(*image).Current();
  }
  fx_->PlaceOnView(CurrentPlacement());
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
  const ScreenViewport& viewport = ScreenViewport::Get();
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = fx_->covered.corners[i].Get();
  grid_.Fill(corners, float(viewport.pictureWidth()), float(viewport.pictureHeight()));
}

void KL_BrushObj::Render(KL_ABRender& renderer) {
  if (!effect_) return;
  PlaceOnCurrentView();
  BrushDrawTarget target(effect_.Get(), renderer, grid_);
  target.SetTextureSource(FxTexture::Mask, mask_.Get());
  target.SetTextureSource(FxTexture::Background, renderer.GetBackgroundTexture());
  target.SetTextureSource(FxTexture::NoiseMap, sampled_.Get());
  fx_->Render(target);
}

MRV_RenderObj* MakeBrushObj(KL_FX_Constructor* clone) {
  auto* object = new KL_BrushObj(clone);
  object->LoadEffect();
  return object;
}

void InstallBrushObjFactory() { SetBrushObjFactory(&MakeBrushObj); }

}  // namespace zv
