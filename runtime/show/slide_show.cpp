/*
 * Plays the slides of a loaded show in time. Each frame the timer turns show time into a current
 * slide, a slide-local time and an overlay opacity; the slide is switched if needed, then
 * advanced, and rendering draws it with the overlay on top. The timer holds the only record of
 * which slide is current, so a switch must look up the old slide before the timer moves.
 */
#include "runtime/show/slide_show.h"

#include "render/engine_context.h"

namespace zv {

void KL_SlideShow_Light::Write(WriteContext& ctx) const {
  std::vector<const SlideRecord*> list;
  for (const auto& s : slides_) list.push_back(s.Get());
  WriteSlideShowRoot(ctx, list, playlist_);
}

KL_SlideContainer* KL_SlideShow_Light::currentSlide() const {
  const int32_t i = timer_.current();
  // The timer's index may be negative or past the list, and both give null, which callers treat as
  // nothing to show.
  return i >= 0 && size_t(i) < slides_.size() ? slides_[size_t(i)].Get() : nullptr;
}

void KL_SlideShow_Light::FrameMove(float t) {
  lastTime_ = t;
  if (slides_.empty()) return;
  CollectTimings();
  // Taken before Advance, which may move the index; afterwards the outgoing slide could no longer
  // be found to silence it.
  KL_SlideContainer* before = currentSlide();
  const SlideShowTimer::Step step = timer_.Advance(t, timings_);
  if (step.changed && before) before->SetSoundsActive(false);
  // The first slide has no change before it, so the start of the show has to activate it too.
  if (step.started || step.changed) ActivateCurrentSlide();
  if (!hasOverlay_) {
    const EngineContext& e = Engine();
    overlay_.Set(ScreenQuad::FullViewport(float(e.backBufferWidth), float(e.backBufferHeight)), 0);
    hasOverlay_ = true;
  }
  overlay_.SetAlphas(step.overlayAlpha, step.overlayAlpha, step.overlayAlpha, step.overlayAlpha);
  if (KL_SlideContainer* slide = currentSlide()) slide->FrameMove(step.slideTime);
}

void KL_SlideShow_Light::CollectTimings() {
  // Timings are collected again only when the slide count differs. Replacing a slide without
  // changing the count keeps the old timing.
  if (timings_.size() == slides_.size()) return;
  timings_.clear();
  // An empty entry gets a default timing so that timing and slide indexes stay aligned.
  for (const auto& s : slides_) timings_.push_back(s ? s->Timing() : SlideTiming{});
}

bool KL_SlideShow_Light::HoldSlide(int32_t index, float t) {
  // Repeating the same hold each frame does nothing, so the slide is not restarted every time.
  if (timer_.held() && timer_.current() == index) return false;
  CollectTimings();
  KL_SlideContainer* before = currentSlide();
  if (!timer_.Hold(index, t, timings_)) return false;
  // Holding the slide that is already current does not switch its sounds off first, though it is
  // still activated again below.
  if (before && before != currentSlide()) before->SetSoundsActive(false);
  ActivateCurrentSlide();
  return true;
}

void KL_SlideShow_Light::ActivateCurrentSlide() {
  KL_SlideContainer* slide = currentSlide();
  if (!slide) return;
  if (KL_2D_Light* r = slide->renderer()) {
    const EngineContext& e = Engine();
    // Without a back buffer size the fit is skipped, and the renderer keeps its earlier one.
    if (e.backBufferWidth)
      r->FitPicture(ScreenQuad::FullViewport(float(e.backBufferWidth), float(e.backBufferHeight)));
    r->SetCameraEnabled(true);
  }
  slide->RestoreSlide();
  slide->SetSoundsActive(true);
}

void KL_SlideShow_Light::Render(KL_ABRender*) {
  KL_SlideContainer* slide = currentSlide();
  if (!slide) return;
  slide->Draw(false);
  // A clear overlay changes nothing: skip its full-screen blend.
  if (KL_2D_Light* r = slide->renderer(); r && hasOverlay_ && OverlayAlphaByte(timer_.overlayAlpha()) > 0)
    r->DrawColorBatch(&overlay_);
}

void KL_SlideShow_Light::InvalidateDeviceObjects() {
  for (auto& slide : slides_)
    if (slide) slide->InvalidateDeviceObjects();
}

void KL_SlideShow_Light::RestoreDeviceObjects() {
  // Only the current slide needs its states now; the others set theirs when they are activated.
  if (KL_SlideContainer* slide = currentSlide())
    if (KL_2D_Light* r = slide->renderer()) r->SetRenderStates();
}

}  // namespace zv
