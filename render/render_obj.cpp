/*
 * Ties run-time objects to their descriptions' GUIDs, drives their clocks, and supplies the
 * functions the document model calls in the engine. An object enters the map when constructed;
 * Update passes slide time through the description's timing block to FrameMove, and the timing
 * hook reaches that same block by GUID. An object without a description is never entered, and its
 * clock calls do nothing.
 */
#include "render/render_obj.h"

#include <objbase.h>

#include <cstring>

#include "document/engine_hooks.h"
#include "render/core/matrix.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {

namespace {

Guid SystemGuid() {
  GUID id{};
  CoCreateGuid(&id);
  Guid out;
  static_assert(sizeof(GUID) == 16);
  out.data1 = id.Data1;
  out.data2 = id.Data2;
  out.data3 = id.Data3;
  std::memcpy(out.data4.data(), id.Data4, 8);
  return out;
}

}  // namespace

MRV_RenderObj::MRV_RenderObj(KL_ABObj_Constructor* description) : description_(description) {
  if (!description_) return;  // nothing to be found by
  // The fresh GUID is written into the description too, so a lookup by the description's GUID
  // finds this object.
  if (description_->guid.IsNull()) description_->guid = NewGuid();
  guid_ = description_->guid;
  RenderObjects().Insert(guid_, this);
}

MRV_RenderObj::~MRV_RenderObj() {
  // An object that is not a KL_ABObj must not leave a dangling entry either.
  if (!guid_.IsNull() && RenderObjects().Find(guid_) == this) RenderObjects().Erase(guid_);
}

void MRV_RenderObj::Reset() {
  if (!description_) return;
  if (MRV_Timing* line = description_->timing.TimeLine()) line->Reset();
  description_->Reset();
}

void MRV_RenderObj::Update(float now) {
  if (!description_) return;
  FrameMove(description_->timing.AdvanceClock(now));
}

void MRV_RenderObj::BindTiming() {
  if (!description_) return;
  if (MRV_Timing* line = description_->timing.TimeLine()) line->ResolveMaster();
}

// The base is initialised first, so it takes the raw pointer before the move. Moving the
// unique_ptr leaves the description at the same address, so the base's pointer stays valid.
KL_ABObj::KL_ABObj(std::unique_ptr<KL_ABObj_Constructor> clone)
    : MRV_RenderObj(clone.get()), clone_(std::move(clone)) {}

KL_ABObj::~KL_ABObj() {
  if (clone_) RenderObjects().Erase(clone_->guid);
  // The clone is destroyed before the base destructor runs, so the base must not keep a pointer to
  // it.
  description_ = nullptr;
}

namespace {

// The result points into the object's description and is valid only as long as that lives. It is
// null when the GUID has no entry.
MRV_SmartTiming* FindTiming(const Guid& guid) {
  MRV_RenderObj* object = RenderObjects().Find(guid);
  return object && object->description() ? &object->description()->timing : nullptr;
}

Vec3 ScreenToPicture(float x, float y) {
  const PictureView* view = Engine().pictureView;
  if (!view) return {x, y, 0};
  const PictureViewMath& m = view->math();
  return TransformCoord(TransformCoord(Vec3{x, y, 0}, m.inverseView), m.spare);
}

// Without a current view it returns false and leaves both outputs untouched.
bool PictureViewSize(float* width, float* height) {
  const PictureView* view = Engine().pictureView;
  if (!view) return false;
  *width = view->math().windowWidth;
  *height = view->math().windowHeight;
  return true;
}

}  // namespace

void InstallDocumentEngineHooks() {
  DocumentEngineHooks& hooks = EngineHooks();
  hooks.find_timing = &FindTiming;
  hooks.screen_to_picture = &ScreenToPicture;
  hooks.picture_view_size = &PictureViewSize;
  SetGuidSource(&SystemGuid);
}

}  // namespace zv
