#include "render/lights/underwater_light.h"

#include "render/device_draw_target.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {
namespace {

// A managed 1 x 1 texel of opaque white.
ComPtr<IDirect3DTexture9> OpaqueTexture() {
  IDirect3DDevice9* device = Engine().device;
  ComPtr<IDirect3DTexture9> texture;
  if (!device || FAILED(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
    return nullptr;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
  *static_cast<uint32_t*>(locked.pBits) = 0xFFFFFFFFu;
  texture->UnlockRect(0);
  return texture;
}

}  // namespace

FakeUndervater::FakeUndervater(std::unique_ptr<Record> record) : KL_2D_Light(std::move(record)) {}
FakeUndervater::~FakeUndervater() = default;

void FakeUndervater::RestoreDeviceObjects() {
  KL_2D_Light::RestoreDeviceObjects();
  KL_UnderwaterFX& water = stored().water;
  water.PrepareRuntime();
  ResourceList declared;
  water.DeclareResources(declared);
  water_.Load(declared, Engine().resourceManager);
  water.TakeResourceFacts(water_.Facts());
  // The effect shows where its mask lets it: without a stored mask it covers the whole
  // view rather than whatever an empty sampler reads.
  LoadedImage* mask = water_.Find("Mask");
  if (mask && !mask->Current()) {
    clear_ = OpaqueTexture();
    mask->texture = clear_;
  }
}

void FakeUndervater::FrameMove(float time) {
  KL_2D_Light::FrameMove(time);
  stored().water.Advance(time);
}

void FakeUndervater::FinishFrame(bool keep) {
  // Without the pass (no pair could be made) the scene is on the screen already, unbent.
  if (inOffscreenPass()) {
    SetBackground(EndOffscreenPass(false));
    if (water_.effect) {
      DeviceDrawTarget target(*this, water_, {});
      stored().water.Render(target);
    } else {
      // No effect: the scene as it was drawn.
      DrawPictureWith(GetBackgroundTexture(), true);
    }
  }
  if (!keep)
    if (PictureView* view = Engine().pictureView) view->DrawBorders();
}

bool FakeUndervater::CollectCoveredRect(std::vector<CoveredRect>* list) const {
  const PictureView* view = Engine().pictureView;
  if (list && view) list->push_back({0, 0, view->math().windowWidth, view->math().windowHeight});
  return true;
}

}  // namespace zv
