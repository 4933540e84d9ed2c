// KL_SlideContainer: one scene of the show on the device. It reads like every stored slide
// (slide_record.h) with its renderer from the lights registry; once built it holds only
// run-time objects, advances them with its slide-local time and draws them through its
// picture renderer.
#pragma once

#include <vector>

#include "document/io_item.h"
#include "render/core/screen_quad.h"
#include "render/render_obj.h"
#include "render/show/picture_renderer.h"
#include "runtime/show_core/slide_record.h"

namespace zv {

class KL_SlideContainer : public SlideRecord {
 public:
  ~KL_SlideContainer() override;

  // Reads a tag and a version and returns the slide read at that version; null for an
  // unregistered tag or a slide that could not be read.
  static KL_SlideContainer* ReadTagged(ReadContext& ctx);

  // Once after the load: the renderer's device objects and a unit-square fit, every
  // description's and sound item's run-time object; the descriptions are dropped.
  void BuildRuntime();
  void SetPicturePosition(int position);
  void FrameMove(float t);
  void Draw(bool keep);
  // Made current: every object restarts, the renderer sets its states.
  void RestoreSlide();
  // Off stops the slide's sounds; on lets them start again on the next ticks.
  void SetSoundsActive(bool on);
  virtual void InvalidateDeviceObjects();

  KL_2D_Light* renderer() const { return renderer_.Get(); }
  KL_SafePtr<KL_2D_Light> GetRenderer() const { return renderer_; }
  const std::vector<KL_SafePtr<MRV_RenderObj>>& objects() const { return objects_; }
  // The run-time objects of the sound items (KL_Sound), advanced after the scene objects.
  const std::vector<KL_SafePtr<MRV_RenderObj>>& sounds() const { return sounds_; }
  // Run-time objects added directly (tests; later the families that build their own).
  void AddObject(MRV_RenderObj* object) { objects_.emplace_back(object); }
  void SetRenderer(KL_2D_Light* renderer) { renderer_.Reset(renderer); }

 protected:
  bool ReadRenderer(ReadContext& ctx) override;
  void WriteRenderer(WriteContext& ctx) const override;

 private:
  KL_SafePtr<KL_2D_Light> renderer_;
  std::vector<KL_SafePtr<MRV_RenderObj>> objects_;
  std::vector<KL_SafePtr<MRV_RenderObj>> sounds_;
};

}  // namespace zv
