// KL_SlideShow_Light: the root of a loaded document on the device. It holds the slides and
// the music playlist, advances and draws only the current slide, changes slides when one's
// time is over and draws the black overlay that fades each slide in and out.
#pragma once

#include <vector>

#include "document/io_item.h"
#include "render/screen_quads.h"
#include "runtime/show/slide_container.h"
#include "runtime/show_core/document_layout.h"
#include "runtime/show_core/slide_show_timer.h"

namespace zv {

class KL_SlideShow_Light : public KL_IOF_Item {
 public:
  static constexpr char16_t kTag[] = u"KL_SlideShow_Light";
  static constexpr int32_t kVersion = 1;

  void Write(WriteContext& ctx) const override;
  virtual void Render(KL_ABRender* renderer);
  virtual void InvalidateDeviceObjects();
  virtual void RestoreDeviceObjects();
  virtual void FrameMove(float time);
  virtual void ActivateCurrentSlide();
  // Test builds: shows slide `index` from show time t and keeps it there (test_hooks).
  // True when that changed the slide on screen (or held it for the first time).
  bool HoldSlide(int32_t index, float t);

  std::vector<KL_SafePtr<KL_SlideContainer>>& slides() { return slides_; }
  Playlist& playlist() { return playlist_; }
  KL_SlideContainer* currentSlide() const;
  const SlideShowTimer& timer() const { return timer_; }
  const ColorQuad* overlay() const { return hasOverlay_ ? &overlay_ : nullptr; }

 private:
  void CollectTimings();

  std::vector<KL_SafePtr<KL_SlideContainer>> slides_;
  Playlist playlist_;
  SlideShowTimer timer_;
  std::vector<SlideTiming> timings_;
  ColorQuad overlay_;
  bool hasOverlay_ = false;
  float lastTime_ = 0;
};

}  // namespace zv
