// The current objects of the render unit being tested, reset or drawn, and the
// process-wide object map, view stack and published screen viewport. One thread uses all
// of this; the application switches the context before each render unit.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <map>
#include <vector>

#include "document/guid.h"
#include "render/core/resource_keys.h"
#include "render/core/screen_quad.h"

namespace zv {

class PictureView;
class DocumentResources;
class MRV_DocResManager;
class MRV_RenderObj;

struct EngineContext {
  IDirect3DDevice9* device = nullptr;
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  uint32_t offscreenMultiple = 3;
  // The same view under the two names the picture code and the draw code read.
  PictureView* pictureView = nullptr;
  PictureView* drawView = nullptr;
  DocumentResources* resourceManager = nullptr;  // the current document's
  MRV_DocResManager* losableRegistry = nullptr;
};

EngineContext& Engine();

// What a render unit contributes to the context (its per-screen record's objects).
struct RenderUnitBinding {
  PictureView* pictureView = nullptr;
  DocumentResources* resourceManager = nullptr;  // null until the unit's document is loaded
  MRV_DocResManager* losableRegistry = nullptr;
};

// Makes the unit current. A unit without a document leaves the previous manager current.
void SetEngineContext(const RenderUnitBinding& unit, IDirect3DDevice9* device);
// The document load makes its freshly read manager current at once.
void MakeResourceManagerCurrent(DocumentResources* manager, MRV_DocResManager* registry);

// Description of back buffer 0 / render target 0 of the current device; zeroed when
// there is no device.
D3DSURFACE_DESC GetBackBufferDesc();
D3DSURFACE_DESC GetRenderTargetDesc();

// Scene-object GUID -> its run-time object. Does not own the objects.
class RenderObjectMap {
 public:
  void Insert(const GUID& id, MRV_RenderObj* object);  // replaces an earlier entry
  void Erase(const GUID& id);
  MRV_RenderObj* Find(const GUID& id) const;
  // The same by the document's GUIDs (identical byte layout).
  void Insert(const Guid& id, MRV_RenderObj* object) { objects_[id.Bytes()] = object; }
  void Erase(const Guid& id) { objects_.erase(id.Bytes()); }
  MRV_RenderObj* Find(const Guid& id) const {
    const auto it = objects_.find(id.Bytes());
    return it == objects_.end() ? nullptr : it->second;
  }
  size_t size() const { return objects_.size(); }
  void Clear() { objects_.clear(); }

 private:
  std::map<GuidBytes, MRV_RenderObj*, GuidBytesLess> objects_;
};

RenderObjectMap& RenderObjects();

GuidBytes ToGuidBytes(const GUID& id);

// Saved view rectangles of the picture renderer; the last element is the top.
class ViewRectStack {
 public:
  void Push(const ScreenQuad& quad) { quads_.push_back(quad); }
  void Pop() {
    if (!quads_.empty()) quads_.pop_back();
  }
  const ScreenQuad* Top() const { return quads_.empty() ? nullptr : &quads_.back(); }
  size_t size() const { return quads_.size(); }
  void Clear() { quads_.clear(); }

 private:
  std::vector<ScreenQuad> quads_;
};

ViewRectStack& GetViewStack();

// The picture's fitted rectangle in render-target pixels, published by the picture
// renderer for sprite and text objects.
class ScreenViewport {
 public:
  static ScreenViewport& Get();

  // Scales from the current render target's size.
  void Publish(const ScreenQuad& quad, float rectWidth, float rectHeight, uint32_t pictureWidth,
               uint32_t pictureHeight);
  void PublishForTarget(const ScreenQuad& quad, float rectWidth, float rectHeight,
                        uint32_t pictureWidth, uint32_t pictureHeight, uint32_t targetWidth,
                        uint32_t targetHeight);

  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  const ScreenQuad& pictureQuad() const { return quad_; }
  uint32_t pictureWidth() const { return pictureWidth_; }
  uint32_t pictureHeight() const { return pictureHeight_; }

 private:
  float scaleX_ = 0, scaleY_ = 0;
  ScreenQuad quad_;
  uint32_t pictureWidth_ = 0, pictureHeight_ = 0;
};

}  // namespace zv
