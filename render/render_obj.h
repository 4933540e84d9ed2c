// Run-time objects: the half of a scene object that advances with time and draws.
// MRV_RenderObj is the base of every one; KL_ABObj, the scene-object form, owns a clone of
// its description. Every run-time object is entered under its description's GUID in the
// process-wide RenderObjectMap, where dependent time lines find the object they follow.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/guid.h"

namespace zv {

class KL_ABRender;  // the drawing interface of the picture renderer

class MRV_RenderObj {
 public:
  // Gives a description without a GUID a fresh one, and enters this object under it
  // (replacing an earlier entry).
  explicit MRV_RenderObj(KL_ABObj_Constructor* description);
  MRV_RenderObj(const MRV_RenderObj&) = delete;
  MRV_RenderObj& operator=(const MRV_RenderObj&) = delete;
  // Leaves the map when the entry under its GUID is still this object.
  virtual ~MRV_RenderObj();

  virtual void Render(KL_ABRender& renderer) = 0;
  // True when the object reads the scene drawn so far.
  virtual bool NeedsBackground() const { return false; }
  virtual void SetActive(bool active) { active_ = active; }
  // The time line's Reset, then the description's.
  virtual void Reset();
  // Advances to the object's local time in seconds.
  virtual void FrameMove(float time) = 0;

  // The per-frame clock: the description's timing block turns slide time `now` into the
  // object's local total (scaled by the time line's value in time mode 2 unless the
  // timing flags forbid it), then FrameMove runs with that total.
  void Update(float now);
  // Lets a dependent time line find the object it follows.
  void BindTiming();

  bool active() const { return active_; }
  KL_ABObj_Constructor* description() const { return description_; }
  const Guid& guid() const { return guid_; }

 protected:
  bool active_ = true;
  KL_ABObj_Constructor* description_;

 private:
  Guid guid_;  // kept: the description may be gone when the base is destroyed
};

class KL_ABObj : public MRV_RenderObj {
 public:
  explicit KL_ABObj(std::unique_ptr<KL_ABObj_Constructor> clone);
  // Erases the clone's GUID from the map (whatever the entry points to), then the clone.
  ~KL_ABObj() override;

  virtual void Notify(int32_t value, int32_t extra) = 0;
  virtual void Refresh() = 0;
  virtual int GetKind() const { return clone_->GetKind(); }
  virtual bool HitTest(float x, float y) const { return false; }
  virtual int NotifyDescription() { return clone_->OnRuntimeNotify(this); }
  virtual void AddCoveredRect(std::vector<CoveredRect>* list) const { clone_->AddCoveredRect(list); }
  virtual void CollectImages(std::vector<const KL_ImageFileLink*>* list) const {
    clone_->CollectImages(list);
  }
  virtual void UpdateGeometry(int32_t target, float value) {}

  KL_ABObj_Constructor* clone() const { return clone_.get(); }

 protected:
  std::unique_ptr<KL_ABObj_Constructor> clone_;
};

// Points the document model's engine hooks at the engine: dependent time lines find their
// master through the RenderObjectMap, and screen points and the view size come from the
// current picture view; new GUIDs come from the system's generator.
void InstallDocumentEngineHooks();

}  // namespace zv
