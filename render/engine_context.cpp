/*
 * Keeps the process-wide render state: the current context, the object map, the view stack and the
 * published viewport, each created on first use. The surface queries go through the context's
 * device, so they describe whichever render unit was made current last. Callers that publish a
 * viewport therefore need the context, and the render target, in place beforehand.
 */
#include "render/engine_context.h"

#include <cstring>

#include "render/d3d_helpers.h"

namespace zv {

EngineContext& Engine() {
  static EngineContext context;
  return context;
}

D3DSURFACE_DESC GetBackBufferDesc() {
  D3DSURFACE_DESC desc{};
  ComPtr<IDirect3DSurface9> surface;
  if (IDirect3DDevice9* device = Engine().device;
      device && SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)))
    surface->GetDesc(&desc);
  return desc;
}

D3DSURFACE_DESC GetRenderTargetDesc() {
  D3DSURFACE_DESC desc{};
  ComPtr<IDirect3DSurface9> surface;
  if (IDirect3DDevice9* device = Engine().device;
      device && SUCCEEDED(device->GetRenderTarget(0, &surface)))
    surface->GetDesc(&desc);
  return desc;
}

void SetEngineContext(const RenderUnitBinding& unit, IDirect3DDevice9* device) {
  EngineContext& e = Engine();
  // The device is stored before the size query, because GetBackBufferDesc takes it from the
  // context. In the other order the size would come from the previous unit's device.
  e.device = device;
  const D3DSURFACE_DESC desc = GetBackBufferDesc();
  e.backBufferWidth = desc.Width;
  e.backBufferHeight = desc.Height;
  e.offscreenMultiple = 3;
  e.pictureView = e.drawView = unit.pictureView;
  // The registry changes only together with a manager, so a unit without a document leaves both as
  // they were and the two stay a pair.
  if (unit.resourceManager) MakeResourceManagerCurrent(unit.resourceManager, unit.losableRegistry);
}

void MakeResourceManagerCurrent(DocumentResources* manager, MRV_DocResManager* registry) {
  Engine().resourceManager = manager;
  Engine().losableRegistry = registry;
}

GuidBytes ToGuidBytes(const GUID& id) {
  GuidBytes bytes;
  static_assert(sizeof(GUID) == 16);
  // The key is the raw memory of the GUID, so its first three fields keep the machine's byte
  // order, not that of the printed form. Lookups by GUID and by Guid meet on the same entry only
  // while both give these bytes.
  std::memcpy(bytes.data(), &id, 16);
  return bytes;
}

void RenderObjectMap::Insert(const GUID& id, MRV_RenderObj* object) {
  objects_[ToGuidBytes(id)] = object;
}

void RenderObjectMap::Erase(const GUID& id) { objects_.erase(ToGuidBytes(id)); }

MRV_RenderObj* RenderObjectMap::Find(const GUID& id) const {
  const auto it = objects_.find(ToGuidBytes(id));
  return it == objects_.end() ? nullptr : it->second;
}

// Never destroyed: run-time objects that die during exit still erase themselves from it.
RenderObjectMap& RenderObjects() {
  static RenderObjectMap* map = new RenderObjectMap;
  return *map;
}

ViewRectStack& GetViewStack() {
  // Never freed either, so it stays usable during exit.
  static ViewRectStack* stack = new ViewRectStack;
  return *stack;
}

ScreenViewport& ScreenViewport::Get() {
  static ScreenViewport viewport;
  return viewport;
}

void ScreenViewport::Publish(const ScreenQuad& quad, float rectWidth, float rectHeight,
                             uint32_t pictureWidth, uint32_t pictureHeight) {
  // The size is taken at the moment of the call, so the target the scales are meant for must
  // already be bound.
  const D3DSURFACE_DESC target = GetRenderTargetDesc();
  PublishForTarget(quad, rectWidth, rectHeight, pictureWidth, pictureHeight, target.Width,
                   target.Height);
}

void ScreenViewport::PublishForTarget(const ScreenQuad& quad, float rectWidth, float rectHeight,
                                      uint32_t pictureWidth, uint32_t pictureHeight,
                                      uint32_t targetWidth, uint32_t targetHeight) {
  // Target pixels per unit of the rectangle: a target 1920 wide and a rectangle 960 wide give 2. A
  // side of zero gives scale 0 instead of a division by zero.
  scaleX_ = rectWidth != 0 ? float(targetWidth) / rectWidth : 0;
  scaleY_ = rectHeight != 0 ? float(targetHeight) / rectHeight : 0;
  quad_ = quad;
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
}

}  // namespace zv
